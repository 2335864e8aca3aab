#!/usr/bin/env bash
# The scene-writing loop in the Sceneview mode: Reload keeps the camera the user flew to
# while the file's camera stays the same, Ctrl+R on the canvas reloads, Auto reload follows
# saves of the file, and a broken save says where it broke.
source "$(dirname "$0")/lib.sh"
e2e_start "$1"
SCENE="$DATA_DIR/scenes/quillon.sc"

status_text() { field_text "Sceneview UI" 150 110; }
status_is() { [ "$(status_text)" = "$1" ]; }
reload_button() { click_in "Sceneview UI" 37 42; }
auto_reload_box() { click_in "Sceneview UI" 87 42; }

# scene BACKGROUND EYE_Z: a white sphere of radius 1 at the origin on a coloured background.
scene() {
  cat >"$SCENE.new" <<EOF2
camera [ eye 0 0 $2 focus 0 0 0 up 0 1 0 angle 60 near-far 0.1 50 ]
background [ color $1 ]
light [ type directional direction 0 0 1 color 1 1 1 ]
mastersubgraph root [ trans [ scale 2 2 2 object sphere [ diffuse 0.9 0.9 0.9 ] ] ]
EOF2
  mv "$SCENE.new" "$SCENE"  # as editors save: the file is replaced whole
}

lab Sceneview
scene "1 0 0" 5
load_remembered_scene "Sceneview UI" 50
wait_until 10 pixel_is 5 5 "255,0,0" || fail "scene not loaded"
pixel_is 550 300 "255,0,0" || fail "sphere larger than expected"

# Fly towards the sphere until it covers (550, 300).
fly_until_changed 550 300 "255,0,0"

# Edited background, same camera: Reload shows the new colour from where the user flew to.
scene "0 0 1" 5
reload_button
wait_until 10 pixel_is 5 5 "0,0,255" || fail "Reload did not show the edited background"
grab reloaded
pixel_is_not 550 300 "0,0,255" || fail "Reload lost the camera the user flew to"
status_is "Scene file: \"$SCENE\" loaded succesfully." || fail "status after Reload is '$(status_text)'"

# The file's camera moved back: Ctrl+R on the canvas reloads, and the file's camera wins.
scene "0 1 0" 12
canvas_move 700 550
xdotool key ctrl+r
wait_until 10 pixel_is 5 5 "0,255,0" || fail "Ctrl+R on the canvas did not reload"
pixel_is 550 300 "0,255,0" || fail "the file's new camera was not used"

# Auto reload: a save alone brings the change.
auto_reload_box
scene "1 1 0" 12
wait_until 20 pixel_is 5 5 "255,255,0" || fail "Auto reload did not follow the save"
grab auto-reloaded

# A broken save: Status names the file, the message and the place.
printf 'background [ color 0 1 1 ]\nmastersubgraph root [\n  trans [ object sphere [ difuse 1 0 0 ] ] ]\n' >"$SCENE.new"
mv "$SCENE.new" "$SCENE"
expected="Error loading scene file: \"$SCENE\":
Unrecognized token in object block: \"difuse\"
at line 3, column 27"
wait_until 20 status_is "$expected" || fail "status is '$(status_text)', not the error with its place"
screenshot broken
e2e_pass
