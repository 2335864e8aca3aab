#!/usr/bin/env bash
# The Rendering mode's Samples field, anti-aliasing choice and Render on reload: bad
# Samples are refused with a message and render nothing; a path trace of the samples
# typed and a ray trace of 4 x 4 rays a pixel are lab-render's pictures byte for byte;
# with Render on reload and Auto reload each save of the scene file is rendered anew.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/rendering_lib.sh"
e2e_start "$1"
LAB_RENDER="$(dirname "$1")/lab-render"
SCENE="$DATA_DIR/scenes/quillon.sc"
cp "$DATA_DIR/scenes/room.sc" "$SCENE"

set_samples() {  # set_samples TEXT
  click_in "Rendering UI" 90 227
  xdotool key ctrl+a
  xdotool type "$1"
  xdotool key Tab
}
saved_is() {  # saved_is PICTURE: Save image writes what lab-render wrote to PICTURE
  rm -f "$DATA_DIR/render.png"
  save_button
  choose_file "Image name."
  wait_file "$DATA_DIR/render.png"
  [ "$(compare -metric AE "$DATA_DIR/render.png" "$1" null: 2>&1)" = 0 ]
}

lab Rendering
load_scene
wait_status "Scene file: \"$SCENE\" loaded succesfully." 20
choose_type 2
set_size 64 48

bad="Can't render: Samples must be a whole number from 1 to 1048576
"
for samples in 0 many 2000000; do
  set_samples "$samples"
  start_button
  wait_status "$bad" 20
done

set_samples 12
start_button
wait_status "Ending rendering$(printf '\nPath trace seed 1 (lab-render --seed 1 --samples 12)')" 60
"$LAB_RENDER" "$SCENE" --type path --size 64x48 --seed 1 --samples 12 -o "$SCRATCH/path.png" >/dev/null
saved_is "$SCRATCH/path.png" || fail "the path trace of 12 samples is not lab-render's"

choose_type 1
choose_in "Rendering UI" 265 227 3
start_button
wait_status "Ending rendering" 60
"$LAB_RENDER" "$SCENE" --size 64x48 --aa 4 -o "$SCRATCH/aa.png" >/dev/null
saved_is "$SCRATCH/aa.png" || fail "the ray trace of 4 x 4 rays is not lab-render --aa 4's"
"$LAB_RENDER" "$SCENE" --size 64x48 -o "$SCRATCH/one-ray.png" >/dev/null
[ "$(compare -metric AE "$SCRATCH/aa.png" "$SCRATCH/one-ray.png" null: 2>&1)" != 0 ] ||
  fail "4 x 4 rays a pixel gave the one-ray picture"

# A live preview: each save is loaded and rendered, the render before it stopped.
# Samples far beyond what the steps below take: the black room renders 4096 in
# seconds, so a smaller count could end before the Stop click that the last check needs.
choose_type 2
set_samples 1048576
click_in "Rendering UI" 15 257
click_in "Rendering UI" 85 74
start_button
wait_status_matching '^Rendering: [0-9]+ of 1048576 samples$' 60
sed -i 's/emit 7 6.5 5.5/emit 0 0 0/' "$SCENE"
# The room without its lamp: the next render, seed 3, is black everywhere.
wait_status_matching '^(Starting rendering|Rendering: [0-9]+ of 1048576 samples)$' 30
# Nothing emits any more, so the seed's line is followed by the warning that says so.
relit() {
  status_text >/dev/null
  [ "$(sed -n 2p "$SCRATCH/status")" = "Path trace seed 3 (lab-render --seed 3 --samples 1048576)" ] &&
    sed -n 3p "$SCRATCH/status" | grep -q '^Warning: nothing in this scene emits light'
}
wait_until 30 relit || fail "the saved scene was not rendered again (status '$(cat "$SCRATCH/status")')"
dark() { screenshot dark; black_rows dark 0 $HEIGHT; }
wait_until 30 dark || fail "the new render does not show the saved scene"
start_button
wait_status_matching '^Stopped at [0-9]+ of 1048576 samples$' 20
e2e_pass
