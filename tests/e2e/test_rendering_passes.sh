#!/usr/bin/env bash
# The Rendering mode's Samples field, anti-aliasing choice and Render on reload: bad
# Samples are refused with a message and render nothing; a path trace of the samples
# typed and a ray trace of 4 x 4 rays a pixel (which takes the next seed, as every
# seeded picture does) are byte for byte the pictures of the commands their Status
# names, pasted into a shell; with Render on reload and Auto reload each save of the
# scene file is rendered anew, and a save with an error keeps the last good scene.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/rendering_lib.sh"
e2e_start "$1"
SCENE="$DATA_DIR/scenes/quillon.sc"
cp "$DATA_DIR/scenes/room.sc" "$SCENE"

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
wait_status "Ending rendering$(path_hint 1 12)" 60
run_hint "$(sed -n 2p "$SCRATCH/status")" "$SCRATCH/path.png" || fail "the path trace's command failed"
saved_is "$SCRATCH/path.png" || fail "the path trace of 12 samples is not its command's picture"

choose_type 1
choose_aa 3
start_button
aa_line="Ray trace seed 2: lab-render '$SCENE' --type ray --size 64x48 --aa 4 --seed 2 -o render.png"
wait_status "Ending rendering
$aa_line" 60
run_hint "$aa_line" "$SCRATCH/aa.png" || fail "the anti-aliased ray trace's command failed"
saved_is "$SCRATCH/aa.png" || fail "the ray trace of 4 x 4 rays is not its command's picture"
"$LAB_RENDER" "$SCENE" --size 64x48 -o "$SCRATCH/one-ray.png" >/dev/null
[ "$(compare -metric AE "$SCRATCH/aa.png" "$SCRATCH/one-ray.png" null: 2>&1)" != 0 ] ||
  fail "4 x 4 rays a pixel gave the one-ray picture"

# A live preview: each save is loaded and rendered, the render before it stopped.
# Samples far beyond what the steps below take: the black room renders 4096 in
# seconds, so a smaller count could end before the Stop click that the last check needs.
choose_type 2
set_samples 1048576
render_on_reload
click_in "Rendering UI" 85 74
start_button
wait_status_matching '^Rendering: [0-9]+ of 1048576 samples$' 60
sed -i 's/emit 7 6.5 5.5/emit 0 0 0/' "$SCENE"
# The room without its lamp: the next render, seed 4, is black everywhere.
wait_status_matching '^(Starting rendering|Rendering: [0-9]+ of 1048576 samples)$' 30
# Nothing emits any more: the warning that says so comes before the seed's line.
relit() {
  status_text >/dev/null
  sed -n 2p "$SCRATCH/status" | grep -q '^Warning: nothing in this scene emits light' && seed_line_matches 4
}
wait_until 30 relit || fail "the saved scene was not rendered again (status '$(cat "$SCRATCH/status")')"
dark() { screenshot dark; black_rows dark 0 $HEIGHT; }
wait_until 30 dark || fail "the new render does not show the saved scene"
start_button
wait_status_matching '^Stopped at [0-9]+ of 1048576 samples$' 20

# A save with an error stops the live preview and keeps the last good scene: the error
# with its place, the picture marked as stopped, and Start renders the scene kept.
start_button
wait_status_matching '^Rendering: [0-9]+ of 1048576 samples$' 60
printf 'bogus\n' >>"$SCENE"
wait_status_matching '^The picture shown was stopped: the scene has an error\.$' 30
grep -Eq 'at line [0-9]+, column [0-9]+' "$SCRATCH/status" || fail "the error's place is not shown"
grep -q '^The last good scene stays loaded; Start renders it\.$' "$SCRATCH/status" ||
  fail "the status does not say the last good scene stays"
screenshot kept
black_rows kept 0 $HEIGHT || fail "the stopped picture of the last good scene is gone"
start_button
wait_status_matching '^(Starting rendering|Rendering: [0-9]+ of 1048576 samples)$' 20
seed_line_matches 6 || fail "Start did not render the last good scene"
start_button
wait_status_matching '^Stopped at [0-9]+ of 1048576 samples$' 20
e2e_pass
