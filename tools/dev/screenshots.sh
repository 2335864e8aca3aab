#!/usr/bin/env bash
# Takes the pictures of README.md and docs/ from the real program under a private Xvfb:
# one picture per mode (its control window beside the main window) and a ray-traced and a
# path-traced thumbnail of every sample scene in data/scenes/.
# Usage: tools/dev/screenshots.sh [graphics-lab binary] [lab-render binary]
# (defaults: build/graphics-lab and the lab-render beside it; thumbnails need lab-render).
set -euo pipefail
REPO=$(cd "$(dirname "$0")/../.." && pwd)
APP=${1:-$REPO/build/graphics-lab}
RENDER=${2:-$(dirname "$APP")/lab-render}
IMAGES="$REPO/docs/images"
[ -x "$APP" ] || { echo "no program at $APP: build it first (scripts/setup.sh)" >&2; exit 1; }
APP=$(realpath "$APP")
[ -x "$RENDER" ] && RENDER=$(realpath "$RENDER")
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

# type_into WINDOW X Y TEXT: replaces the text of the input at (X, Y).
type_into() {
  click_in "$1" "$2" "$3"
  xdotool key ctrl+a
  xdotool type "$4"
  xdotool key Tab
}

# drag_in WINDOW X1 Y1 X2 Y2: drags inside a control window (sliders).
drag_in() {
  local id
  id=$(window_id "$1")
  xdotool mousemove --window "$id" "$2" "$3" mousedown 1
  xdotool mousemove --window "$id" $((($2 + $4) / 2)) $((($3 + $5) / 2))
  xdotool mousemove --window "$id" "$4" "$5" mouseup 1
}

# load_scene MODE NAME: "Load scene" in the mode's window, then a double click on NAME.sc in
# the chooser's list, which opens in data/scenes/. Typing a path does not work: the chooser
# completes names while they are typed. The list shows "../" and the folders first, then the
# files in order, one row of 19 pixels each.
load_scene() {
  click_in "$1 UI" 55 17
  wait_window "Scene name[?]"
  local rows index
  rows=$((1 + $(find "$DATA_DIR/scenes" -mindepth 1 -maxdepth 1 -type d | wc -l)))
  index=$(cd "$DATA_DIR/scenes" && ls -1 -- *.sc | LC_ALL=C sort | grep -nx -- "$2.sc" | cut -d: -f1)
  [ -n "$index" ] || fail "no scene $2.sc"
  sleep 0.3
  xdotool mousemove --window "$(window_id "Scene name[?]")" 60 $((55 + 19 * (rows + index - 1))) \
    click --repeat 2 --delay 80 1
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
choose_in "Brush UI" 90 40 3            # Gaussian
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

# Shapes: a Moebius strip of 30 x 3 quads, flat shaded so the facets show, turned to show its twist.
lab Shapes
type_into "Shapes UI" 28 127 30
type_into "Shapes UI" 77 127 3
choose_in "Shapes UI" 90 37 4   # Moebius Strip (builds it with the two numbers)
choose_in "Shapes UI" 90 82 1   # Flat shading
drag_in "Shapes UI" 232 37 262 37
drag_in "Shapes UI" 305 82 270 82
shot mode-shapes Shapes

# Camera: the IBar sequence with its help labels.
lab Camera
choose_in "Camera UI" 77 40 7
shot mode-camera Camera

# Intersection: a ray from the upper left through the sphere, seen from above at an angle.
# Slider knobs: 50 pixels per unit for the positions, 5/6 pixel per degree for phi and height.
lab Intersection
drag_in "Intersection UI" 120 87 70 87     # At x pos -1
drag_in "Intersection UI" 120 127 145 127  # At y pos 0.5
drag_in "Intersection UI" 157 247 103 247  # Vec phi -20
drag_in "Intersection UI" 255 87 272 87    # View rotation 40
drag_in "Intersection UI" 330 127 351 127  # View height 25
shot mode-intersection Intersection

# canvas_not X Y RGB: the canvas no longer shows RGB at (X, Y).
canvas_not() { screenshot probe; [ "$(canvas_pixel "$1" "$2" "$E2E_OUT/probe.png")" != "$3" ]; }

# Sceneview: the default sample scene with the IBar.
lab Sceneview
load_scene Sceneview quillon
shot mode-sceneview Sceneview

# Interactive: a picked object, red, with the manipulator on it.
lab Interactive
load_scene Interactive hierarchy
canvas_move 560 500   # the floor: a large object gets a large widget
xdotool keydown shift click 1 keyup shift
shot mode-interactive Interactive

# Rendering: a ray trace of the default scene; the image fills from the bottom row up.
lab Rendering
load_scene Rendering quillon
choose_in "Rendering UI" 207 37 1       # Ray trace
type_into "Rendering UI" 60 197 600
type_into "Rendering UI" 145 197 450
screenshot before
blank=$(canvas_pixel 300 151 "$E2E_OUT/before.png")
click_in "Rendering UI" 55 47        # Start rendering
wait_until 120 canvas_not 300 151 "$blank" || fail "the ray trace never reached its top row"
shot mode-rendering Rendering

# Thumbnails of the sample scenes, rendered from the same run layout so the scenes' texture
# paths ("../data/...") resolve.
if [ -x "$RENDER" ]; then
  for scene in "$DATA_DIR"/scenes/*.sc; do
    name=$(basename "$scene" .sc)
    for type in ray path; do
      (cd "$RUN_DIR" && "$RENDER" "../data/scenes/$name.sc" --type "$type" --size 240x180 \
        -o "$IMAGES/scene-$name-$type.png") || fail "lab-render failed on $name ($type)"
    done
  done
else
  echo "no lab-render at $RENDER: scene thumbnails not made" >&2
fi

e2e_pass
