#!/usr/bin/env bash
# The lab installed with cmake --install and started in a folder with no data
# beside it: Sceneview offers and loads the installed sample scene, and
# "Write test" writes intersections.txt into the working folder.
source "$(dirname "$0")/lib.sh"
build=$(cd "$(dirname "$1")" && pwd)
prefix=$(mktemp -d /tmp/lab-installed.XXXXXX)
cmake --install "$build" --prefix "$prefix" >/dev/null
E2E_NO_DATA=1 e2e_start "$prefix/bin/graphics-lab"
trap 'e2e_cleanup; rm -rf "$prefix"' EXIT
[ ! -e "$DATA_DIR" ] || fail "the working folder has a data folder beside it"

lab Sceneview
status_text() { field_text "Sceneview UI" 150 110; }
status_is() { [ "$(status_text)" = "$1" ]; }
load_remembered_scene "Sceneview UI" 50
expected="Scene file: \"$prefix/share/graphics-lab/data/scenes/quillon.sc\" loaded succesfully."
wait_until 10 status_is "$expected" || fail "status is '$(status_text)', not '$expected'"
wait_until 10 pixel_is_not 5 5 "0,0,0" || fail "the installed sample scene is not shown"

lab Intersection
click_in "Intersection UI" 372 37
report="$RUN_DIR/intersections.txt"
wait_file "$report"
lines_are() { [ "$(wc -l <"$report")" = 6552 ]; }
wait_until 20 lines_are || fail "report has $(wc -l <"$report") lines, not 6552"
[ ! -e "$SCRATCH/intersections.txt" ] || fail "the report went to ../intersections.txt"
e2e_pass
