#!/usr/bin/env bash
# The Rendering mode while its workers trace: the window keeps answering (the Lab
# menu switches modes during a long path trace, which goes on meanwhile); finished
# rows show as they come, the rest black; a load is refused; a stop ends it with its
# progress kept and said; closing every window during a render ends the program.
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
wait_status "Starting rendering$(seed_note 1)" 20

# The Lab menu opens and switches modes long before the render could end (over a minute
# with two workers at this size), however busy the workers keep the machine.
before=$(settled_windows)
click_main 80 17
wait_until 15 more_windows_than "$before" || fail "the Lab menu did not open during the render"
xdotool key Down Return
wait_window "Brush UI" 15
menu_pick Lab 7
wait_window "Rendering UI" 15

# The render went on meanwhile: its bottom rows appear, the rows above are black.
bottom_rows_shown() { screenshot partial; ! black_rows partial $((HEIGHT - 8)) 8; }
wait_until 120 bottom_rows_shown || fail "no finished rows shown"
black_rows partial 0 8 || fail "rows not yet traced are not black"
load_scene
wait_status "Can't load file while rendering
" 20

start_button
wait_status_matching '^Stopped at [0-9]+ %$' 20
status_is "$(cat "$SCRATCH/status" | head -n 1)$(seed_note 1)" || fail "a stopped path trace does not name its seed"
percent=$(head -n 1 "$SCRATCH/status" | tr -cd 0-9)
[ "$percent" -lt 100 ] || fail "stopped at $percent %"
screenshot stopped
progress_full stopped && fail "the progress bar of a stopped render looks full"
black_rows stopped 0 8 || fail "the rows above the stop point are not black"
! black_rows stopped $((HEIGHT - 8)) 8 || fail "the finished rows went away"

# Closing every window during a render ends the program, as it does at any other time.
start_button
wait_status "Starting rendering$(seed_note 2)" 20
canvas_move 400 300
xdotool key Escape
wait_window_gone "Orvane Shell"
click_in "Rendering UI" 250 100
xdotool key Escape
wait_until 30 bash -c "! kill -0 $APP_PID" || fail "the program kept running with every window closed"
wait "$APP_PID" || fail "the program did not exit cleanly"
APP_PID=""
e2e_pass
