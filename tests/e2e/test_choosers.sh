#!/usr/bin/env bash
# The file choosers take typed names: a name in the folder shown, a path relative to it,
# a full path, and a name picked in the list; a failed load's place stays in sight.
source "$(dirname "$0")/lib.sh"
e2e_start "$1"
source "$E2E_DIR/rendering_lib.sh"

# type_name TITLE NAME: types NAME over the offered one, then Enter.
type_name() {
  wait_dialog "$1"
  xdotool key ctrl+a BackSpace
  xdotool type --delay 30 -- "$2"
  # The chooser completes names of the folder shown with selected text: Delete drops it.
  xdotool key Delete Return
  wait_window_gone "$1"
}

lab Rendering
click_in "Rendering UI" 55 17
type_name "Scene name." "room.sc"
wait_status "Scene file: \"$DATA_DIR/scenes/room.sc\" loaded succesfully." 20

click_in "Rendering UI" 55 17
type_name "Scene name." "textures/../glass.sc"
wait_status "Scene file: \"$DATA_DIR/scenes/textures/../glass.sc\" loaded succesfully." 20

click_in "Rendering UI" 55 17
type_name "Scene name." "$DATA_DIR/scenes/mirror.sc"
wait_status "Scene file: \"$DATA_DIR/scenes/mirror.sc\" loaded succesfully." 20

# Save image, with a name typed in the folder the chooser offers (the data folder).
set_size 32
start_button
wait_status "Ending rendering" 120
save_button
type_name "Image name." "typed.png"
wait_file "$DATA_DIR/typed.png"
[ "$(head -c 8 "$DATA_DIR/typed.png" | od -An -tx1 | tr -d ' ')" = 89504e470d0a1a0a ] || fail "typed.png is no PNG"
# Another scene clears the canvas: the mirror's picture must not pass for the room's.
screenshot rendered
[ "$(canvas_pixel 10 590 "$E2E_OUT/rendered.png")" != "$NEUTRAL" ] || fail "the render is not on the canvas"
click_in "Rendering UI" 55 17
type_name "Scene name." "room.sc"
wait_status "Scene file: \"$DATA_DIR/scenes/room.sc\" loaded succesfully." 20
cleared() { screenshot cleared; [ "$(canvas_pixel 10 590 "$E2E_OUT/cleared.png")" = "$NEUTRAL" ]; }
wait_until 10 cleared || fail "the last scene's picture stayed on the canvas after another was loaded"

# Sceneview: a name picked in the list. The chooser opens in the remembered name's folder
# (the sample scenes): ../, textures/, cow.sc, glass.sc, then gltf.sc on the fifth line.
lab Sceneview
click_in "Sceneview UI" 55 17
wait_dialog "Scene name."
click_in "Scene name." 60 131
xdotool click --repeat 2 --delay 80 1
wait_window_gone "Scene name."
sceneview_status_is() { [ "$(field_text "Sceneview UI" 150 110)" = "$1" ]; }
wait_until 20 sceneview_status_is "Scene file: \"$DATA_DIR/scenes/gltf.sc\" loaded succesfully." ||
  fail "picked scene not loaded: '$(field_text "Sceneview UI" 150 110)'"
e2e_pass
