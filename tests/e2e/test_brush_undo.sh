#!/usr/bin/env bash
# Brush undo and redo by keys: Ctrl+Z on the canvas takes back a circle, then a line; Ctrl+Y
# brings them back, also with the pointer on the Brush UI; its Undo button works too, and a
# new action forgets what could be redone.
source "$(dirname "$0")/lib.sh"
e2e_start "$1"

choose_tool() { choose_in "Brush UI" 90 200 "$1"; }  # choose_tool INDEX: 0 Brush ... 4 Filter
painted() { pixel_is_not "$1" "$2" "0,0,0"; }
unpainted() { pixel_is "$1" "$2" "0,0,0"; }
canvas_key() { canvas_move 600 500 && xdotool key "$1"; }
ui_key() { xdotool mousemove --window "$(window_id "Brush UI")" 440 120 && xdotool key "$1"; }

lab Brush
wait_until 10 unpainted 200 200 || fail "canvas not black at start"
choose_tool 1  # Line
canvas_drag 100 200 300 200
wait_until 20 painted 200 200 || fail "line not drawn"
choose_tool 2  # Circle
canvas_drag 500 150 540 150
wait_until 20 painted 540 150 || fail "circle not drawn"

canvas_key ctrl+z
wait_until 20 unpainted 540 150 || fail "Ctrl+Z on the canvas did not take back the circle"
painted 200 200 || fail "the line went with the circle"
canvas_key ctrl+z
wait_until 20 unpainted 200 200 || fail "a second Ctrl+Z did not take back the line"
canvas_key ctrl+y
wait_until 20 painted 200 200 || fail "Ctrl+Y did not bring back the line"
unpainted 540 150 || fail "Ctrl+Y brought back two actions"
ui_key ctrl+y
wait_until 20 painted 540 150 || fail "Ctrl+Y on the Brush UI did not bring back the circle"
screenshot redone

click_in "Brush UI" 411 200  # the Undo button
wait_until 20 unpainted 540 150 || fail "the Undo button did not take back the circle"
choose_tool 1
canvas_drag 100 400 300 400
wait_until 20 painted 200 400 || fail "second line not drawn"
canvas_key ctrl+y
canvas_key ctrl+z
# The second line goes; the circle, undone before it was drawn, stays away.
wait_until 20 unpainted 200 400 || fail "Ctrl+Z did not take back the second line"
unpainted 540 150 || fail "a redo survived a new action"
painted 200 200 || fail "the first line went too"
e2e_pass
