#!/usr/bin/env bash
# "Read image": refused outside Brush mode and for names it cannot read, the image left as
# it was each time; the sample picture opens by default at the canvas's bottom-left,
# framed in white.
source "$(dirname "$0")/lib.sh"
e2e_start "$1"

# read_image [NAME]: "Read image", accepting the offered name or typing another one
# from the folder it offers (the data folder).
read_image() {
  menu_pick "File IO" 1
  wait_dialog "Image name[?]"
  # The chooser completes a typed name with selected text; Delete drops that.
  [ -n "${1:-}" ] && xdotool type --delay 20 "$1" && xdotool key Delete
  xdotool key Return
}
screen_at() { screenshot live; [ "$(canvas_pixel "$1" "$2" "$E2E_OUT/live.png")" = "$3" ]; }
bright_at() {  # every channel at least 230 (the picture is a JPEG)
  screenshot live
  local rgb
  rgb=$(canvas_pixel "$1" "$2" "$E2E_OUT/live.png")
  IFS=, read -r r g b <<<"$rgb"
  [ "$r" -ge 230 ] && [ "$g" -ge 230 ] && [ "$b" -ge 230 ]
}

lab Shapes
read_image
dismiss_message "reading outside Brush mode"

lab Brush
wait_until 20 screen_at 200 490 0,0,0 || fail "an image was read outside Brush mode"

read_image
# The 400 x 300 picture: the penguin's white belly low in the canvas, black above it,
# and the white frame just outside its top and right edges.
wait_until 20 bright_at 200 490 || fail "sample picture not shown"
screenshot tux
[ "$(canvas_pixel 600 100 "$E2E_OUT/tux.png")" = "0,0,0" ] || fail "canvas outside the picture not black"
[ "$(canvas_pixel 200 299 "$E2E_OUT/tux.png")" = "255,255,255" ] || fail "no frame above the picture"
[ "$(canvas_pixel 400 450 "$E2E_OUT/tux.png")" = "255,255,255" ] || fail "no frame right of the picture"

# Names it cannot read leave the picture as it is.
cp "$DATA_DIR/tux.jpg" "$DATA_DIR/photo.JPG"
printf 'no picture here' >"$DATA_DIR/broken.png"
read_image photo.JPG
dismiss_message "an upper-case ending"
read_image broken.png
dismiss_message "a file that does not decode"
screenshot after
cmp -s <(convert "$E2E_OUT/tux.png" -crop 800x600+$((MAIN_X + 5))+$((MAIN_Y + 35)) rgb:-) \
  <(convert "$E2E_OUT/after.png" -crop 800x600+$((MAIN_X + 5))+$((MAIN_Y + 35)) rgb:-) ||
  fail "a refused file changed the picture"
e2e_pass
