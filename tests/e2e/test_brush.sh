#!/usr/bin/env bash
# Brush mode as a person uses it: set a colour, paint a stroke, draw a line, a circle and
# polygons closed with Shift and with the third button, blur across the line, then save a
# screen shot through the menu and read the painted places back from the BMP.
source "$(dirname "$0")/lib.sh"
e2e_start "$1"

choose_tool() { choose_in "Brush UI" 90 200 "$1"; }  # choose_tool INDEX: 0 Brush ... 4 Filter
# screen_at X Y RGB: the canvas currently shows RGB at (X, Y).
screen_at() { screenshot live; [ "$(canvas_pixel "$1" "$2" "$E2E_OUT/live.png")" = "$3" ]; }
bmp_at() { pixel "$1" "$2" "$SHOT"; }

# brush_ui_at X Y RGB: the Brush UI window currently shows RGB at (X, Y) of its own.
brush_ui_at() {
  local pos
  screenshot live
  pos=$(xdotool getwindowgeometry "$(window_id "Brush UI")" | awk '/Position/ {print $2}')
  [ "$(pixel $((${pos%,*} + $1)) $((${pos#*,} + $2)) "$E2E_OUT/live.png")" = "$3" ]
}

lab Brush
# Pure red (the colour sliders run from 0 at the top to 1 at the bottom), full flow. A click
# on a slider gives it the keyboard, and arrow keys step it to an end. (Not a drag: when the
# toolkit gets the last pointer motion only together with the release, it never moves the
# slider; every key press arrives.)
slider_to_end() {  # slider_to_end X Y KEY: clicks the Brush UI slider at (X, Y), then holds KEY to its end
  click_in "Brush UI" "$1" "$2"
  xdotool key --repeat 120 --delay 5 "$3"
}
slider_to_end 222 120 Down
slider_to_end 273 120 Up
slider_to_end 325 120 Up
slider_to_end 110 147 Right
wait_until 10 brush_ui_at 418 124 255,0,0 || fail "the colour sliders did not reach pure red"
wait_until 10 screen_at 600 300 0,0,0 || fail "canvas not black at start"

# Brush: the first dab lands at the press point while the button is held.
canvas_move 100 80
xdotool mousedown 1
wait_until 20 screen_at 100 80 255,0,0 || fail "airbrush painted nothing at the press point"
for x in 120 140 160 180 200; do canvas_move $x 80; sleep 0.05; done
xdotool mouseup 1

choose_tool 1  # Line
canvas_drag 100 200 300 200
choose_tool 2  # Circle
canvas_drag 500 150 540 150
choose_tool 3  # Polygon: two plain clicks, the third with Shift closes and fills
canvas_click 100 400
canvas_click 250 400
canvas_move 175 520
xdotool keydown shift click 1 keyup shift
wait_until 20 screen_at 175 440 255,0,0 || fail "polygon not filled"
# A second one closed by the third button instead.
canvas_click 600 400
canvas_click 750 400
canvas_click 675 520 3
wait_until 20 screen_at 675 440 255,0,0 || fail "polygon not closed by the third button"
screenshot shapes

choose_tool 4  # Filter (Blur), across the line
canvas_drag 150 190 250 215
screenshot filtered

menu_pick "File IO" 2
wait_dialog "Image name[?]"
xdotool key Return
SHOT="$DATA_DIR/screenshot.bmp"
wait_until 20 bash -c "[ \"\$(stat -c %s '$SHOT' 2>/dev/null)\" = 1440054 ]" || fail "no 800x600 screen shot written"

[ "$(bmp_at 100 80)" = "255,0,0" ] || fail "brush stroke missing: $(bmp_at 100 80)"
[ "$(bmp_at 120 200)" = "255,0,0" ] || fail "line missing: $(bmp_at 120 200)"
[ "$(bmp_at 540 150)" = "255,0,0" ] || fail "circle ring missing at its rim"
[ "$(bmp_at 500 110)" = "255,0,0" ] || fail "circle ring missing at its top"
[ "$(bmp_at 500 150)" = "0,0,0" ] || fail "circle centre painted"
[ "$(bmp_at 175 440)" = "255,0,0" ] || fail "polygon missing"
[ "$(bmp_at 100 520)" = "0,0,0" ] || fail "polygon spilled"
[ "$(bmp_at 675 440)" = "255,0,0" ] || fail "third-button polygon missing"
# Blur spread the line's red one row further out, and nothing outside the rectangle.
blurred=$(bmp_at 200 197 | cut -d, -f1)
[ "$blurred" -gt 0 ] && [ "$blurred" -lt 255 ] || fail "blur did not soften the line's edge: $(bmp_at 200 197)"
[ "$(bmp_at 200 188)" = "0,0,0" ] || fail "blur reached above its rectangle"
[ "$(bmp_at 130 197)" = "0,0,0" ] || fail "blur reached beside its rectangle"
[ "$(bmp_at 600 500)" = "0,0,0" ] || fail "unpainted canvas not black"
e2e_pass
