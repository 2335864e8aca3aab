#!/usr/bin/env bash
# Meshes read from files in the scene modes: the sample meshes.sc (64 pebbles placed
# from one subgraph, a big pebble and a textured ring) drawn in Sceneview; in
# Interactive the ring picked with a Shift-click, the widget shown in its hole and
# its centre ball dragging the ring; in Rendering the scanline, ray and path traced
# pictures showing the ring.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/rendering_lib.sh"
e2e_start "$1"
# The chooser offers quillon.sc; the scene's mesh and texture paths ("../data/...")
# resolve from the run folder beside the copied data.
SCENE="$DATA_DIR/scenes/quillon.sc"
cp "$DATA_DIR/scenes/meshes.sc" "$SCENE"

# rgb_of X Y: the canvas pixel's "r g b" now, as a line (read wants its end).
rgb_of() { echo "$(shot_pixel "$1" "$2" | tr , ' ')"; }
# The ring is copper in the GL view (its texture is the tracers'), the sky a light blue.
is_copper() { read -r r g b < <(rgb_of "$1" "$2") && [ "$r" -gt 150 ] && [ "$r" -gt $((b + 60)) ]; }
is_red() { read -r r g b < <(rgb_of "$1" "$2") && [ "$r" -gt 150 ] && [ "$g" -lt 40 ] && [ "$b" -lt 40 ]; }
not_red() { ! is_red "$@"; }
is_bluish() { read -r r g b < <(rgb_of "$1" "$2") && [ "$b" -gt $((r + 15)) ]; }

# Where the ring is on the canvas: its left side at (296, 220), its top at (378, 140),
# its hole's centre, where the widget's centre ball goes, at (378, 218). The big blue
# pebble is at (720, 330), and a pebble of the grid at (183, 405).

# Sceneview: the meshes drawn lit.
lab Sceneview
load_remembered_scene "Sceneview UI" 50
sv_status() { field_text "Sceneview UI" 150 110; }
sv_loaded() { [ "$(sv_status)" = "Scene file: \"$SCENE\" loaded succesfully." ]; }
wait_until 20 sv_loaded || fail "Sceneview status is '$(sv_status)'"
wait_until 20 is_copper 296 220 || fail "Sceneview: the ring is not drawn ($(rgb_of 296 220))"
is_copper 378 140 || fail "Sceneview: the ring's top is not drawn"
is_bluish 720 330 || fail "Sceneview: the big pebble is not drawn ($(rgb_of 720 330))"
read -r r g b < <(rgb_of 183 405)
[ "$r" -gt 110 ] && [ "$r" -gt "$b" ] || fail "Sceneview: no grid pebble at (183, 405) ($r $g $b)"
screenshot sceneview

# Interactive: a Shift-click on the ring picks it (red) and brings the widget into its hole.
lab Interactive
load_remembered_scene "Interactive UI" 50
it_status() { field_text "Interactive UI" 150 140; }
it_loaded() { [ "$(it_status)" = "Scene file: \"$SCENE\" loaded succesfully." ]; }
wait_until 20 it_loaded || fail "Interactive status is '$(it_status)'"
wait_until 20 is_copper 296 220 || fail "Interactive: the ring is not drawn"
hole() { grab "$1" && convert "$SCRATCH/$1.png" -crop "24x24+$((MAIN_X + 5 + 366))+$((MAIN_Y + 35 + 206))" +repage "$SCRATCH/$1-hole.png"; }
hole before
canvas_move 296 220
xdotool keydown shift click 1 keyup shift
wait_until 20 is_red 296 220 || fail "Shift-click did not pick the ring"
is_red 378 140 || fail "the picked ring is not red all over"
widget_in_hole() { hole after && [ "$(compare -metric AE "$SCRATCH/before-hole.png" "$SCRATCH/after-hole.png" null: 2>&1)" -gt 20 ]; }
wait_until 20 widget_in_hole || fail "the widget did not come to the ring's hole"
screenshot picked

# The centre ball dragged 200 pixels right carries the ring about 150 pixels along at its depth.
canvas_drag 378 218 578 218
wait_until 20 is_red 528 140 || fail "the ring did not follow the widget ($(rgb_of 528 140))"
wait_until 20 not_red 296 220 || fail "the ring is still at its old place"
screenshot dragged

# Rendering: the three renderers at 128 x 128 all show the ring, copper in the
# scanline and ray traced pictures and bright in the path traced one, where the sky,
# not a lamp to the path tracer, is black.
lab Rendering
load_scene
wait_status "Scene file: \"$SCENE\" loaded succesfully." 20
set_size 128
# image_rgb SHOT X Y: the mean "r g b" of the 5 x 5 pixels around an image point (y from its top).
image_rgb() {
  echo "$(convert "$E2E_OUT/$1.png" -crop "5x5+$((MAIN_X + 5 + $2 - 2))+$((MAIN_Y + 35 + 600 - HEIGHT + $3 - 2))" \
    +repage -scale 1x1 -format '%[fx:int(255*r)] %[fx:int(255*g)] %[fx:int(255*b)]' info:)"
}
for type in 0 1 2; do
  choose_type $type
  start_button
  note=""
  [ $type = 2 ] && note=$(path_hint 1 128)
  wait_status "Ending rendering$note" 180
  screenshot "render$type"
  black_rows "render$type" 0 $HEIGHT && fail "render type $type is black"
  # The ring's left side and top: warm and bright.
  for point in "42 47" "60 30"; do
    read -r r g b < <(image_rgb "render$type" $point)
    [ "$r" -gt 120 ] && [ "$r" -gt $((b + 10)) ] || fail "render type $type: no ring at ($point): $r $g $b"
  done
  # The sky above it: blue, or black to the path tracer.
  read -r r g b < <(image_rgb "render$type" 5 5)
  [ "$b" -ge "$r" ] || fail "render type $type: the sky is not blue or black: $r $g $b"
done
e2e_pass
