#!/usr/bin/env bash
# The Rendering mode: a sample scene rendered three ways through the start button,
# each type keeping its own image, shown only while Width and Height match it;
# a long ray trace stopped half-way keeps the old upper rows; a load during a
# render is refused.
source "$(dirname "$0")/lib.sh"
e2e_start "$1"

# The Status text, read exactly: select it, copy it, and ask the X server for the clipboard.
status_is() {  # status_is TEXT: exact, trailing line feeds included
  click_in "Rendering UI" 150 130
  xdotool key ctrl+a ctrl+c
  printf '%s' "$1" >"$SCRATCH/expected"
  # With nothing copied yet the clipboard has no owner: that reads as empty.
  clipboard >"$SCRATCH/status" || true
  cmp -s "$SCRATCH/expected" "$SCRATCH/status"
}
wait_status() {
  wait_until "${2:-60}" status_is "$1" || fail "status never read '$1' (last: '$(cat "$SCRATCH/status")')"
}

ui_pixel() {  # ui_pixel X Y SHOT: a pixel of the control window in its own coordinates
  local pos
  pos=$(xdotool getwindowgeometry "$(window_id "Rendering UI")" | awk '/Position/ {print $2}')
  pixel $((${pos%,*} + $1)) $((${pos#*,} + $2)) "$3"
}
start_button() { click_in "Rendering UI" 55 47; }
load_default_scene() {
  click_in "Rendering UI" 55 17
  wait_window "Scene name." # the chooser offers the remembered name
  xdotool key Return
  wait_window_gone "Scene name."
}
visible_windows() { xdotool search --onlyvisible --maxdepth 1 --class '' 2>/dev/null | wc -l; }
# Tooltips are windows too: with the mouse parked off every window none is shown, and the
# count, once two reads agree, is that of the lasting windows.
settled_windows() {
  local a b
  xdotool mousemove 5 1015
  a=$(visible_windows)
  for _ in $(seq 1 50); do
    sleep 0.2
    b=$(visible_windows)
    [ "$a" = "$b" ] && { echo "$a"; return; }
    a=$b
  done
  echo "$a"
}
more_windows_than() { [ "$(visible_windows)" -gt "$1" ]; }
no_more_windows_than() { [ "$(visible_windows)" -le "$1" ]; }
choose_type() {  # choose_type INDEX: 0 Scanline, 1 Ray trace, 2 Path trace
  local before i
  before=$(settled_windows)
  click_in "Rendering UI" 200 37
  wait_until 10 more_windows_than "$before" || fail "the render type list did not open"
  for i in 1 2 3; do xdotool key Up; done
  for ((i = 0; i < $1; i++)); do xdotool key Down; done
  xdotool key Return
  wait_until 10 no_more_windows_than "$before" || fail "the render type list did not close"
}
set_size() {  # set_size PIXELS: types the same Width and Height
  local x
  for x in 60 145; do
    click_in "Rendering UI" $x 197
    xdotool key ctrl+a
    xdotool type "$1"
    xdotool key Tab
  done
  SIZE=$1
}
# The image sits at the canvas's bottom-left corner, canvas rows 600 - SIZE to 599.
image_crop() {  # image_crop SHOT FIRST_ROW ROWS OUT: rows counted from the image's top
  convert "$E2E_OUT/$1.png" -crop "${SIZE}x$3+$((MAIN_X + 5))+$((MAIN_Y + 35 + 600 - SIZE + $2))" +repage "$4"
}
same_rows() {  # same_rows SHOT1 SHOT2 FIRST_ROW ROWS: those image rows are identical
  image_crop "$1" "$3" "$4" "$SCRATCH/a.png"
  image_crop "$2" "$3" "$4" "$SCRATCH/b.png"
  [ "$(compare -metric AE "$SCRATCH/a.png" "$SCRATCH/b.png" null: 2>&1)" = 0 ]
}

lab Rendering
screenshot start
[ "$(canvas_pixel 400 300 "$E2E_OUT/start.png")" = "255,255,255" ] || fail "canvas not white before a scene is loaded"
status_is "" || fail "status not empty at start"

load_default_scene
wait_status "Scene file: \"$DATA_DIR/scenes/quillon.sc\" loaded succesfully." 10
# Outside the image the canvas shows the inverted background (0.16, 0.2, 0.3).
screenshot loaded
[ "$(canvas_pixel 600 100 "$E2E_OUT/loaded.png")" = "214,204,178" ] || fail "canvas not the inverted background"

# Small images keep the path trace short.
set_size 128
for type in 0 1 2; do
  choose_type $type
  start_button
  wait_status "Ending rendering" 120
  screenshot "type$type"
  # The progress bar (5, 215, 300, 30) is full: its right end is the filled dark green.
  [ "$(ui_pixel 300 230 "$E2E_OUT/type$type.png")" = "0,145,0" ] || fail "progress bar not full after type $type"
  [ "$(canvas_pixel 600 100 "$E2E_OUT/type$type.png")" = "214,204,178" ] || fail "type $type drew outside its image"
  same_rows loaded "type$type" 0 $SIZE && fail "render type $type shows no image"
done
# Each type keeps its own image: back to the ray trace shows it again, unchanged.
choose_type 1
screenshot ray-again
same_rows type1 ray-again 0 $SIZE || fail "the ray-traced image did not come back"
same_rows type1 type2 0 $SIZE && fail "path and ray traced images are the same"
# A Width that does not match the image hides it; the matching Width shows it again without a render.
set_width() { click_in "Rendering UI" 60 197; xdotool key ctrl+a; xdotool type "$1"; xdotool key Tab; }
image_hidden() { screenshot sized; [ "$(canvas_pixel 20 580 "$E2E_OUT/sized.png")" = "214,204,178" ]; }
image_shown() { screenshot sized; same_rows type1 sized 0 $SIZE; }
set_width $((SIZE + 2))
wait_until 10 image_hidden || fail "the image stayed on the canvas at another Width"
set_width $SIZE
wait_until 10 image_shown || fail "the image did not come back at its own Width"

# A slow scene in place of the sample: thousands of spheres in one spot make every ray test them all.
{
  echo "background [ color 1 0 1 ]"
  for p in "0 0 1" "2 2 1" "-2 2 1" "0 -2 1" "2 -2 1" "-2 -2 1" "1 0 1" "-1 0 1"; do
    echo "light [ position $p color 0.15 0.15 0.15 ]"
  done
  echo "mastersubgraph root ["
  for i in $(seq 1 3000); do echo "trans [ translate 0 0 -2 scale 4 4 4 object sphere [ diffuse 0.2 0.8 0.3 ] ]"; done
  echo "]"
} >"$DATA_DIR/scenes/quillon.sc"
load_default_scene
wait_status "Scene file: \"$DATA_DIR/scenes/quillon.sc\" loaded succesfully." 20
screenshot before-stop
start_button
bottom_row_changed() { screenshot progress; ! same_rows before-stop progress $((SIZE - 1)) 1; }
wait_until 60 bottom_row_changed || fail "the ray trace never drew its first rows"

load_default_scene
wait_status "Can't load file while rendering
" 20
start_button
wait_status "Ending rendering" 60
screenshot stopped
# The render stopped at a row: its upper part still shows the previous image.
same_rows before-stop stopped 0 $((SIZE / 2)) || fail "rows above the stop point changed"
same_rows before-stop stopped $((SIZE - 2)) 2 && fail "the bottom rows were not rendered"

# Closing every window during a render ends the program, as it does at any other time.
# At this size the slow scene would take minutes to finish.
set_size 500
screenshot before-stop
start_button
wait_until 60 bottom_row_changed || fail "the large ray trace never started"
canvas_move 400 300
xdotool key Escape
# The key is handled between two rows of the slow scene, which take long on a loaded machine.
wait_window_gone "Orvane Shell" 60
click_in "Rendering UI" 250 100
xdotool key Escape
wait_until 60 bash -c "! kill -0 $APP_PID" || fail "the program kept running with every window closed"
wait "$APP_PID" || fail "the program did not exit cleanly"
APP_PID=""
e2e_pass
