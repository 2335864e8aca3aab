#!/usr/bin/env bash
# The Rendering mode while its workers trace: the window keeps answering (the Lab
# menu switches modes during a long path trace, which goes on meanwhile); the path
# trace refines the whole picture pass after pass, the Status naming the samples
# reached; Load scene is off during the render; a stop keeps the picture of the samples
# reached, and Save image writes it: the bytes of the command its Status names, pasted;
# closing every window during a render ends the program.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/rendering_lib.sh"
# Two workers: the checks below need the render still running, and on a machine of many
# cores all of them would finish it in seconds while the screenshots and ImageMagick
# of the checks compete with them; two still trace side by side.
export LAB_RENDER_THREADS=2
e2e_start "$1"
# The sample room in place of the chooser's first offer.
SCENE="$DATA_DIR/scenes/quillon.sc"
cp "$DATA_DIR/scenes/room.sc" "$SCENE"

lab Rendering
load_scene
wait_status "Scene file: \"$SCENE\" loaded succesfully." 20
choose_type 2
set_size 720 560
start_button
wait_status_matching "^(Starting rendering|Rendering: [0-9]+ of 128 samples)\$" 20

# The Lab menu opens and switches modes long before the render could end (over a minute
# with two workers at this size), however busy the workers keep the machine.
before=$(settled_windows)
click_main 80 17
wait_until 15 more_windows_than "$before" || fail "the Lab menu did not open during the render"
xdotool key Down Return
wait_window "Brush UI" 15
menu_pick Lab 7
wait_window "Rendering UI" 15

# The render went on meanwhile: after the first pass the whole picture shows, its top
# rows (the room's lit ceiling) as well as its bottom ones.
whole_in() { ! black_rows "$1" 0 8 && ! black_rows "$1" $((HEIGHT - 8)) 8; }  # whole_in SHOT
whole_picture_shown() { screenshot partial; whole_in partial; }
wait_until 120 whole_picture_shown || fail "the first pass did not show the whole picture"
wait_status_matching '^Rendering: [0-9]+ of 128 samples$' 20
# The status read last: its second line names the seed (the first changes with each pass).
seed_line_matches 1 || fail "a path trace in passes does not name its seed"
# Loading would replace the scene the workers read: Load scene does nothing until the render ends
# (the status read back after the click shows the program has handled it).
click_in "Rendering UI" 55 17
status_text >/dev/null
[ -z "$(window_id "Scene name.")" ] || fail "Load scene opened the chooser during a render"

start_button
wait_status_matching '^Stopped at [0-9]+ of 128 samples$' 20
reached=$(head -n 1 "$SCRATCH/status" | sed 's/^Stopped at \([0-9]*\) of.*/\1/')
status_is "$(head -n 1 "$SCRATCH/status")$(path_hint 1 "$reached")" ||
  fail "a stopped path trace does not name its seed and the samples reached"
[ "$reached" -ge 1 ] && [ "$reached" -lt 128 ] || fail "stopped at $reached samples"
screenshot stopped
progress_full stopped && fail "the progress bar of a stopped render looks full"
whole_in stopped || fail "the stopped picture is not whole"

# Save image writes the stopped picture: that of the command its Status names, pasted.
save_button
choose_file "Image name."
wait_file "$DATA_DIR/render.png"
run_hint "$(sed -n 2p "$SCRATCH/status")" "$SCRATCH/batch.png" || fail "the command in Status failed"
[ "$(compare -metric AE "$DATA_DIR/render.png" "$SCRATCH/batch.png" null: 2>&1)" = 0 ] ||
  fail "the picture saved after a stop at $reached samples is not lab-render's"
image_crop stopped 0 $HEIGHT "$SCRATCH/shown.png"
[ "$(compare -metric AE "$SCRATCH/shown.png" "$SCRATCH/batch.png" null: 2>&1)" = 0 ] ||
  fail "the canvas does not show the stopped picture"

# Closing every window during a render ends the program, as it does at any other time.
start_button
wait_status_matching "^(Starting rendering|Rendering: [0-9]+ of 128 samples)\$" 20
seed_line_matches 2 || fail "the second path trace does not take the next seed"
canvas_move 400 300
xdotool key Escape
wait_window_gone "Orvane Shell"
click_in "Rendering UI" 250 100
xdotool key Escape
wait_until 30 bash -c "! kill -0 $APP_PID" || fail "the program kept running with every window closed"
wait "$APP_PID" || fail "the program did not exit cleanly"
APP_PID=""
e2e_pass
