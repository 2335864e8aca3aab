#!/usr/bin/env bash
# A refused texture: Sceneview's Status keeps the load error's texture line and gives the
# picture reader's reason on the line below it, for a cut picture and for a missing one.
source "$(dirname "$0")/lib.sh"
e2e_start "$1"
SCENE="$DATA_DIR/scenes/quillon.sc"

status_text() { field_text "Sceneview UI" 150 110; }
# status_has_lines LINE1 LINE2: the two lines follow each other in the Status text.
status_has_lines() { status_text | grep -A1 -xF -- "$1" | tail -n 1 | grep -qxF -- "$2"; }

lab Sceneview
printf 'BM' >"$SCRATCH/cut.bmp"
check_texture() {  # check_texture FILE REASON
  printf 'mastersubgraph root [ trans [ object cube [ texture %s 1 1 ] ] ]\n' "$1" >"$SCENE"
  load_remembered_scene "Sceneview UI" 50
  wait_until 10 status_has_lines "Error loading texture: \"$1\"" "$2" ||
    fail "status is '$(status_text)', without the reason '$2'"
}
check_texture "$SCRATCH/cut.bmp" "The image file \"$SCRATCH/cut.bmp\" ends before its picture is complete."
check_texture "tex/x.bmp" \
  "The image file \"tex/x.bmp\" is missing: there is no such file below the working folder \"$RUN_DIR\"."
screenshot texture-reason
e2e_pass
