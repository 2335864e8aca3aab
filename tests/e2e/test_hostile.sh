#!/usr/bin/env bash
# Hostile use of the running program: typed values at their extremes in every
# mode that takes typed values (tessellation, render size, seed), a scene too
# big to expand, a render started and stopped over and over, mode switches while
# a render runs, and a picture too large to read.
source "$(dirname "$0")/lib.sh"
e2e_start "$1"
alive() { kill -0 "$APP_PID" 2>/dev/null || fail "the program died $*"; }

# The Rendering Status text, read exactly through the clipboard.
status_is() {
  click_in "Rendering UI" 150 130
  xdotool key ctrl+a ctrl+c
  printf '%s' "$1" >"$SCRATCH/expected"
  clipboard >"$SCRATCH/status" || true
  cmp -s "$SCRATCH/expected" "$SCRATCH/status"
}
wait_status() {
  wait_until "${2:-60}" status_is "$1" || fail "status never read '$1' (last: '$(cat "$SCRATCH/status")')"
}
# A stopped render says where it stopped.
stopped_status() { status_is "" || true; grep -Eqx 'Stopped at [0-9]+ %' "$SCRATCH/status"; }
wait_stopped() { wait_until 60 stopped_status || fail "status never read 'Stopped at N %' (last: '$(cat "$SCRATCH/status")')"; }
# type_in WINDOW X Y TEXT: replaces the text of a value input.
type_in() {
  click_in "$1" "$2" "$3"
  xdotool key ctrl+a
  xdotool type -- "$4"
  xdotool key Tab
}

# --- Shapes: tessellation values at the ends of what can be typed (the inputs
# take digits only, so the largest numbers are long rows of nines).
lab Shapes
for shape in 0 1 2 4; do  # Sphere, Cone, Cylinder, Moebius strip
  choose_in "Shapes UI" 90 37 $shape
  for value in 99999999999999999999 -99999999999999999999; do
    type_in "Shapes UI" 28 127 "$value"
    type_in "Shapes UI" 77 127 "$value"
    click_in "Shapes UI" 155 127    # Tessellate
    alive "tessellating shape $shape with $value"
  done
done
screenshot shapes-extremes

# --- Intersection: the seed's extremes. The largest would step the generator
# for a minute, so it is refused; the smallest numbers lines from there.
lab Intersection
REPORT="$SCRATCH/intersections.txt"
for seed in 2147483647 1e300; do
  type_in "Intersection UI" 280 40 "$seed"
  click_in "Intersection UI" 372 37
  dismiss_message "seed $seed" "Write test"
  [ -e "$REPORT" ] && fail "a report was written for seed $seed"
done
type_in "Intersection UI" 280 40 -2147483648
click_in "Intersection UI" 372 37
wait_file "$REPORT"
lines_written() { [ "$(wc -l <"$REPORT")" = 6552 ]; }
wait_until 30 lines_written || fail "report for the smallest seed is incomplete"
head -n 1 "$REPORT" | grep -q '^-2147483648 Cube' || fail "first line: $(head -n 1 "$REPORT")"
tail -n 1 "$REPORT" | grep -q '^-2147482011 Sphere' || fail "last line: $(tail -n 1 "$REPORT")"

# --- Rendering.
lab Rendering
# The chooser offers the sample scene's name: each scene below is written there.
SCENE="$DATA_DIR/scenes/quillon.sc"
load_scene() { load_remembered_scene "Rendering UI" 55; }
start_button() { click_in "Rendering UI" 55 47; }
set_size() {
  type_in "Rendering UI" 60 272 "$1"
  type_in "Rendering UI" 145 272 "$2"
}

# A scene that copies one sphere into 2^20: refused with a message, at once.
{
  echo "mastersubgraph s0 [ trans [ object sphere ] ] ]"
  for i in $(seq 1 20); do echo "mastersubgraph s$i [ trans [ subgraph s$((i - 1)) ] trans [ subgraph s$((i - 1)) ] ]"; done
  echo "mastersubgraph root [ trans [ subgraph s20 ] ]"
} >"$SCENE"
load_scene
wait_status "Error loading scene file: \"$SCENE\":
Scene has too many objects: more than 1000000
at line 21, column 68" 20

# A slow scene: thousands of spheres in one spot make every ray test them all.
{
  echo "light [ position 0 0 1 ]"
  echo "mastersubgraph root ["
  for i in $(seq 1 3000); do echo "trans [ translate 0 0 -2 scale 4 4 4 object sphere [ diffuse 0.2 0.8 0.3 ] ]"; done
  echo "]"
} >"$SCENE"
load_scene
wait_status "Scene file: \"$SCENE\" loaded succesfully." 20
choose_in "Rendering UI" 200 37 1    # Ray trace

for size in "0 100" "100 -99999999999999999999" "99999999999999999999 99999999999999999999" "8193 2"; do
  set_size $size
  start_button
  wait_status "Can't render: width and height must be from 2 to 8192 pixels
" 20
done

# Started and stopped again and again, faster than a render ends: at this size the slow
# scene takes well over a minute on eight idle cores, a row still well under a second.
set_size 2000 2000
for i in 1 2 3 4; do
  start_button
  wait_status "Starting rendering" 20
  start_button
  wait_stopped
  alive "stopping render $i"
done

# Every other mode while a render runs, then back to stop it.
start_button
wait_status "Starting rendering" 20
for mode in Brush Shapes Camera Intersection Sceneview Interactive; do
  lab "$mode"
  alive "switching to $mode during a render"
done
lab Rendering
# Read back through the clipboard, which the program answers only between two rows: on a
# loaded machine one read can time out, so the status is polled (an ended render never
# reads "Starting rendering" again).
wait_until 60 status_is "Starting rendering" || fail "the render did not go on while other modes were shown (status: '$(cat "$SCRATCH/status")')"
start_button
wait_stopped
screenshot after-switches
# The render still works afterwards, to the end, at the smallest size.
set_size 2 2
start_button
wait_status "Ending rendering" 60

# --- Brush: the offered sample picture, its frame header changed to 30000 x 30000
# pixels, is refused with a message instead of overflowing the decoder's buffer.
lab Brush
python3 - "$DATA_DIR/tux.jpg" <<'PY'
import struct, sys
data = bytearray(open(sys.argv[1], "rb").read())
frame = data.find(b"\xff\xc0")
struct.pack_into(">HH", data, frame + 5, 30000, 30000)
open(sys.argv[1], "wb").write(data)
PY
menu_pick "File IO" 1
wait_dialog "Image name[?]"
xdotool key Return
dismiss_message "the 30000 x 30000 picture"
alive "after the large picture"
e2e_pass
