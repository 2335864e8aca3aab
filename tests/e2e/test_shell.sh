#!/usr/bin/env bash
# The shell: Lab items switch control windows, re-picking changes nothing, Exit ends the program.
source "$(dirname "$0")/lib.sh"
e2e_start "$1"

geometry=$(xdotool getwindowgeometry "$MAIN_WIN" | awk '/Geometry/ {print $2}')
[ "$geometry" = "810x640" ] || fail "main window is $geometry, not 810x640"

screenshot start
[ "$(canvas_pixel 400 300 "$E2E_OUT/start.png")" = "0,0,0" ] || fail "canvas not cleared black before any mode"

for mode in Brush Shapes Camera Intersection Sceneview Interactive Rendering; do
  lab "$mode"
  for other in Brush Shapes Camera Intersection Sceneview Interactive Rendering; do
    [ "$other" = "$mode" ] && continue
    window_visible "$other UI" && fail "'$other UI' still shown after picking $mode"
  done
done

menu_pick "File IO" 3
wait_until 10 bash -c "! kill -0 $APP_PID" || fail "Exit did not end the program"
wait "$APP_PID"; code=$?
[ "$code" = 0 ] || fail "exit code $code"
APP_PID=""
e2e_pass
