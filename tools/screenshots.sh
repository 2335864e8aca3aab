#!/usr/bin/env bash
# Takes the pictures of README.md and docs/ from the real program under a private Xvfb:
# one picture per mode (its control window beside the main window) and a ray-traced and a
# path-traced thumbnail of every sample scene in data/scenes/.
# Usage: tools/screenshots.sh [graphics-lab binary] [lab-render binary]
# (defaults: build/graphics-lab and the lab-render beside it; thumbnails need lab-render).
set -euo pipefail
REPO=$(cd "$(dirname "$0")/.." && pwd)
APP=${1:-$REPO/build/graphics-lab}
RENDER=${2:-$(dirname "$APP")/lab-render}
IMAGES="$REPO/docs/images"
[ -x "$APP" ] || { echo "no program at $APP: build it first (scripts/setup.sh)" >&2; exit 1; }
mkdir -p "$IMAGES"

# The end-to-end helpers: a scratch run layout, window waits, menu picks, clicks.
source "$REPO/tests/e2e/lib.sh"

# window_box TITLE: "WxH+X+Y" of a shown window.
window_box() {
  local id pos geo
  id=$(window_id "$1")
  [ -n "$id" ] || fail "no window '$1'"
  pos=$(xdotool getwindowgeometry "$id" | awk '/Position/ {print $2}')
  geo=$(xdotool getwindowgeometry "$id" | awk '/Geometry/ {print $2}')
  echo "$geo+${pos%,*}+${pos#*,}"
}

# shot NAME MODE: the mode's control window beside the main window, as docs/images/NAME.png.
shot() {
  local raw="$E2E_OUT/raw.png"
  sleep 0.5  # let the redraw chain settle
  import -window root "$raw"
  convert "$raw" -crop "$(window_box "$2 UI")" +repage "$E2E_OUT/panel.png"
  convert "$raw" -crop "$(window_box "Orvane Shell")" +repage "$E2E_OUT/main.png"
  convert "$E2E_OUT/panel.png" "$E2E_OUT/main.png" -background '#3c3c3c' -gravity north -splice 0x0 \
    +append -bordercolor '#3c3c3c' -border 6 -resize '1000x>' "PNG24:$IMAGES/$1.png"
  echo "wrote docs/images/$1.png"
}

# choose WINDOW X Y INDEX: opens the Fl_Choice at (X, Y) and picks item INDEX (from 0).
choose() {
  click_in "$1" "$2" "$3"
  sleep 0.3
  local i
  for i in $(seq 1 10); do xdotool key Up; done
  for ((i = 0; i < $4; i++)); do xdotool key Down; done
  xdotool key Return
  sleep 0.2
}

# drag_in WINDOW X1 Y1 X2 Y2: drags inside a control window (sliders).
drag_in() {
  local id
  id=$(window_id "$1")
  xdotool mousemove --window "$id" "$2" "$3" mousedown 1
  xdotool mousemove --window "$id" $((($2 + $4) / 2)) $((($3 + $5) / 2))
  xdotool mousemove --window "$id" "$4" "$5" mouseup 1
}

# load_scene MODE FILE: "Load scene" in the mode's window, FILE typed into the chooser.
load_scene() {
  click_in "$1 UI" 55 17
  wait_window "Scene name[?]"
  xdotool key ctrl+a
  xdotool type --delay 20 "$2"
  xdotool key Return
  wait_window_gone "Scene name[?]"
}

e2e_start "$APP"

# next_tool: moves the Brush "Tool" choice one item down.
next_tool() { click_in "Brush UI" 90 200; sleep 0.3; xdotool key Down Return; sleep 0.2; }

# Brush: a soft airbrush stroke, then a line, a circle and a filled polygon.
lab Brush
drag_in "Brush UI" 222 120 222 400   # red 1
drag_in "Brush UI" 273 120 273 100   # a little green
drag_in "Brush UI" 325 120 325 -100  # no blue
choose "Brush UI" 90 40 3            # Gaussian
drag_in "Brush UI" 48 93 110 93      # a wider brush
canvas_move 120 120
xdotool mousedown 1
for x in $(seq 120 4 360); do canvas_move $x $((120 + (x - 120) / 3)); sleep 0.03; done
xdotool mouseup 1
drag_in "Brush UI" 222 120 222 -100  # blue-green for the shapes
drag_in "Brush UI" 273 120 273 137
drag_in "Brush UI" 325 120 325 158
drag_in "Brush UI" 60 93 20 93       # thin strokes
next_tool  # Line
canvas_drag 450 100 700 250
next_tool  # Circle
canvas_drag 580 420 660 420
next_tool  # Polygon: two clicks, the third with Shift closes and fills
canvas_click 150 380
canvas_click 350 330
canvas_move 260 540
xdotool keydown shift click 1 keyup shift
shot mode-brush Brush

# Shapes: the Moebius strip, flat shaded and turned to show its twist.
lab Shapes
choose "Shapes UI" 90 37 4   # Moebius Strip
choose "Shapes UI" 90 82 1   # Flat shading
drag_in "Shapes UI" 250 37 290 37
shot mode-shapes Shapes

# Camera: the IBar sequence with its help labels.
lab Camera
choose "Camera UI" 77 40 7
shot mode-camera Camera

# Intersection: a ray through the cylinder, seen from above.
lab Intersection
choose "Intersection UI" 77 40 2
drag_in "Intersection UI" 305 127 250 127
shot mode-intersection Intersection

e2e_pass
