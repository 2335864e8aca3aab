#!/usr/bin/env bash
# The Rendering mode: starting without a scene; a sample scene rendered three ways
# through the start button, each type keeping its own image, shown only while Width
# and Height match it; the image saved and read back; an image larger than the canvas
# scaled to fit it; Exit during a render.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/rendering_lib.sh"
e2e_start "$1"

lab Rendering
screenshot start
[ "$(canvas_pixel 400 300 "$E2E_OUT/start.png")" = "$NEUTRAL" ] || fail "canvas not neutral before a scene is loaded"
status_is "" || fail "status not empty at start"

# Nothing to render yet: said so, and nothing drawn.
start_button
wait_status "No scene loaded" 10
screenshot unloaded
[ "$(canvas_pixel 20 580 "$E2E_OUT/unloaded.png")" = "$NEUTRAL" ] || fail "an unloaded scene drew an image"

SCENE="$DATA_DIR/scenes/quillon.sc"
load_scene
wait_status "Scene file: \"$SCENE\" loaded succesfully." 10
# Outside the image the canvas shows the window's neutral colour, whatever the scene's background.
screenshot loaded
[ "$(canvas_pixel 600 100 "$E2E_OUT/loaded.png")" = "$NEUTRAL" ] || fail "canvas not the neutral colour"

# Small images keep the path trace short.
set_size 128
for type in 0 1 2; do
  choose_type $type
  start_button
  note=""
  [ $type = 2 ] && note=$(path_hint 1 128)
  wait_status "Ending rendering$note" 120
  screenshot "type$type"
  progress_full "type$type" || fail "progress bar not full after type $type"
  [ "$(canvas_pixel 600 100 "$E2E_OUT/type$type.png")" = "$NEUTRAL" ] || fail "type $type drew outside its image"
  same_rows loaded "type$type" 0 $HEIGHT && fail "render type $type shows no image"
done
# Each type keeps its own image: back to the ray trace shows it again, unchanged.
choose_type 1
ray_shown() { screenshot ray-again; same_rows type1 ray-again 0 $HEIGHT; }
wait_until 10 ray_shown || fail "the ray-traced image did not come back"
same_rows type1 type2 0 $HEIGHT && fail "path and ray traced images are the same"
# A Width that does not match the image hides it; the matching Width shows it again without a render.
set_width() { click_in "Rendering UI" 60 272; xdotool key ctrl+a; xdotool type "$1"; xdotool key Tab; }
image_hidden() { screenshot sized; [ "$(canvas_pixel 20 580 "$E2E_OUT/sized.png")" = "$NEUTRAL" ]; }
image_shown() { screenshot sized; same_rows type1 sized 0 $HEIGHT; }
set_width $((WIDTH + 2))
wait_until 10 image_hidden || fail "the image stayed on the canvas at another Width"
set_width $WIDTH
wait_until 10 image_shown || fail "the image did not come back at its own Width"

# "Save image" (the chooser offers ../data/render.png) writes the shown ray trace at
# its size; read back, it is what the canvas shows.
SAVED="$DATA_DIR/render.png"
save_button
choose_file "Image name."
wait_file "$SAVED"
[ "$(identify -format '%w %h' "$SAVED")" = "128 128" ] || fail "saved image has the wrong size"
image_crop ray-again 0 $HEIGHT "$SCRATCH/shown.png"
[ "$(compare -metric AE "$SAVED" "$SCRATCH/shown.png" null: 2>&1)" = 0 ] ||
  fail "the saved image differs from the one shown"
# A file that cannot be replaced (a folder of that name): a message box, and no
# partial file beside it.
rm "$SAVED"
mkdir "$SAVED"
save_button
choose_file "Image name."
wait_until 20 message_box_shown || fail "no message box for a failed save"
box=$(message_box_id)
wait_until 20 window_id_drawn "$box" || fail "the message box was never drawn"
screenshot save-failed
box_width=$(xdotool getwindowgeometry "$box" | awk '/Geometry/ {print $2}' | cut -dx -f1)
xdotool mousemove --window "$box" $((box_width - 51)) 63 click 1  # its Close button, at the right
wait_until 20 no_message_box || fail "the message box did not close"
[ -z "$(ls -A "$SAVED")" ] && ! ls -A "$DATA_DIR" | grep -q '^\.render\.png' || fail "a failed save left a file behind"

# Larger than the canvas: 1600 x 1000 is drawn at half size, 800 x 500, along the bottom.
set_size 1600 1000
start_button
wait_status "Ending rendering" 120
screenshot large
[ "$(canvas_pixel 799 101 "$E2E_OUT/large.png")" != "$NEUTRAL" ] || fail "the large image does not reach the canvas's right edge"
[ "$(canvas_pixel 400 97 "$E2E_OUT/large.png")" = "$NEUTRAL" ] || fail "the large image is not scaled to fit"

# "Exit" during a long render ends the program cleanly, its workers stopped first.
choose_type 2
start_button
# The first pass may end before the status is read.
wait_status_matching "^(Starting rendering|Rendering: [0-9]+ of 128 samples)\$" 20
seed_line_matches 2 || fail "the second path trace does not take the next seed"
menu_pick "File IO" 3
wait_until 30 bash -c "! kill -0 $APP_PID" || fail "the program kept running after Exit"
wait "$APP_PID" || fail "the program did not exit cleanly"
APP_PID=""
e2e_pass
