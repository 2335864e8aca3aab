#!/usr/bin/env bash
# Interactive mode: loading, Shift-click picking, moving the picked object with the widget's
# centre ball, Ctrl+W to stop the object following, and a right click into empty space.
source "$(dirname "$0")/lib.sh"
e2e_start "$1"
SCENE="$DATA_DIR/scenes/quillon.sc"

# A grey sphere of radius 0.5 left of centre, seen from five units away.
cat >"$SCENE" <<'EOF'
camera [ eye 0 0 5 focus 0 0 0 up 0 1 0 angle 60 near-far 0.1 20 ]
background [ color 0.2 0.2 0.4 ]
light [ type directional direction 0 0 1 color 1 1 1 ]
mastersubgraph root [
  trans [ translate -1 0 0 object sphere [ ambient 0.2 0.2 0.2 diffuse 0.6 0.6 0.6 ] ]
]
EOF
BACKGROUND="51,51,102"

status_text() { field_text "Interactive UI" 150 140; }
status_is() { [ "$(status_text)" = "$1" ]; }

is_red() {
  local rgb
  rgb=$(shot_pixel "$1" "$2")
  IFS=, read -r r g b <<<"$rgb"
  [ "$r" -gt 150 ] && [ "$g" -lt 40 ] && [ "$b" -lt 40 ]
}
# drawn_near X Y: something other than the background within 30 pixels of that canvas point.
drawn_near() {
  grab poll
  [ "$(convert "$SCRATCH/poll.png" -crop "60x60+$((MAIN_X + 5 + $1 - 30))+$((MAIN_Y + 35 + $2 - 30))" \
    -fx "abs(r-0.2)>0.02 || abs(b-0.4)>0.02" -format '%[fx:maxima]' info:)" = 1 ]
}
is_grey() {
  local rgb
  rgb=$(shot_pixel "$1" "$2")
  IFS=, read -r r g b <<<"$rgb"
  [ "$r" -gt 60 ] && [ "$r" = "$g" ] && [ "$g" = "$b" ]
}

lab Interactive
load_remembered_scene "Interactive UI" 50
expected="Scene file: \"$SCENE\" loaded succesfully."
wait_until 10 status_is "$expected" || fail "status is '$(status_text)', not '$expected'"

# The sphere's centre is at canvas (296, 299); (316, 325) is on it, clear of the widget's handles.
wait_until 10 is_grey 316 325 || fail "sphere not drawn grey"

# Shift-click picks it: it turns red and the widget jumps onto it.
pick_sphere() {
  canvas_move 296 299
  xdotool keydown shift click 1 keyup shift
}
pick_sphere
wait_until 10 is_red 316 325 || fail "Shift-click did not pick the sphere"
screenshot picked

# Ctrl+W in the control window unchecks "Move with widget": a drag moves only the widget.
xdotool mousemove --window "$(window_id "Interactive UI")" 60 170
xdotool key ctrl+w
canvas_drag 296 299 296 150
wait_until 10 drawn_near 296 150 || fail "widget did not move"
is_red 316 325 || fail "sphere moved although Move with widget was off"
screenshot widget-only

# Checked again, and the widget put back by a new pick: dragging the centre ball 200 pixels
# right carries the sphere along at its depth (about 150 pixels, the view's height being the unit).
xdotool mousemove --window "$(window_id "Interactive UI")" 60 170
xdotool key ctrl+w
pick_sphere
canvas_drag 296 299 496 299
wait_until 10 is_red 467 325 || fail "sphere did not follow the widget"
pixel_is 316 325 "$BACKGROUND" || fail "sphere still at its old place"
screenshot moved

# A right click into empty space deselects: the sphere gets its own colours back.
canvas_click 100 100 3
wait_until 10 is_grey 467 325 || fail "right click into empty space did not restore the colours"

# A reload puts the file's scene back: the sphere at its place, and the widget, which stood
# where the sphere was dragged (100 pixels right of the centre), back at the origin.
xdotool mousemove --window "$(window_id "Interactive UI")" 60 170
xdotool key ctrl+r
widget_reset() { is_grey 316 325 && drawn_near 400 300; }
wait_until 10 widget_reset || fail "the widget stayed where the sphere was dragged after a reload"
screenshot reloaded
e2e_pass
