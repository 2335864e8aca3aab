# Sourced by the end-to-end scripts: drives the real graphics-lab under a private Xvfb.
# Usage in a script:  source "$(dirname "$0")/lib.sh"; e2e_start "$1"; ...; e2e_pass
set -euo pipefail
E2E_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
REPO_DIR=$(cd "$E2E_DIR/../.." && pwd)
source "$REPO_DIR/scripts/xvfb.sh"

# Where a script keeps its screenshots and logs (ignored by git).
E2E_OUT="$E2E_DIR/out/$(basename "$0" .sh)"
APP_PID=""
MAIN_X=440
MAIN_Y=360

e2e_cleanup() {
  [ -n "$APP_PID" ] && kill "$APP_PID" 2>/dev/null || true
  stop_xvfb || true
  [ -n "${SCRATCH:-}" ] && rm -rf "$SCRATCH"
}

fail() {
  echo "FAIL: $*" >&2
  [ -n "${DISPLAY:-}" ] && import -window root "$E2E_OUT/failure.png" 2>/dev/null || true
  [ -f "$E2E_OUT/stdout.log" ] && { echo "--- program output ---" >&2; tail -n 40 "$E2E_OUT/stdout.log" >&2; }
  exit 1
}

# wait_until TIMEOUT_SECONDS COMMAND...: polls until the command succeeds.
# The timeouts written in the scripts are what one run on an idle machine needs, with
# room to spare; a sanitizer build among other tests on a busy 2-core machine is many
# times slower, so every wait stretches its timeout by E2E_SLACK. A wait ends as soon
# as its condition holds, so the slack only costs time when a test fails.
E2E_SLACK=${E2E_SLACK:-8}
wait_until() {
  local timeout=$(($1 * E2E_SLACK)); shift
  local deadline=$((SECONDS + timeout))
  until "$@" >/dev/null 2>&1; do
    [ $SECONDS -ge $deadline ] && return 1
    sleep 0.1
  done
}

window_id() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1; }
window_visible() { [ -n "$(window_id "$1")" ]; }
wait_window() { wait_until "${2:-20}" window_visible "$1" || fail "window '$1' never appeared"; }
# A mapped window takes keys and clicks only once the program has drawn it: until then
# it is blank. Without a window manager the keyboard also follows the pointer, so keys for
# a dialog reach it only while the pointer rests on it.
window_id_drawn() { [ -n "$1" ] && [ "$(import -window "$1" png:- 2>/dev/null | convert - -format %k info: 2>/dev/null)" -gt 8 ]; }
window_drawn() { window_id_drawn "$(window_id "$1")"; }
wait_dialog() {  # wait_dialog TITLE: mapped, drawn, and the pointer resting on it
  wait_window "$1"
  wait_until 20 window_drawn "$1" || fail "window '$1' was never drawn"
  xdotool mousemove --window "$(window_id "$1")" 60 5
}
wait_window_gone() { wait_until "${2:-20}" bash -c "! xdotool search --onlyvisible --name '^$1\$' >/dev/null 2>&1" || fail "window '$1' still shown"; }
# Top-level windows shown now, menus and tooltips included.
visible_windows() { xdotool search --onlyvisible --maxdepth 1 --class '' 2>/dev/null | wc -l; }
# Tooltips are windows too: with the mouse parked off every window none is shown, and the
# count, once two reads agree, is that of the lasting windows.
settled_windows() {
  local a b
  xdotool mousemove 5 1015
  a=$(visible_windows)
  for _ in $(seq 1 50); do
    sleep 0.2
    b=$(visible_windows)
    [ "$a" = "$b" ] && { echo "$a"; return; }
    a=$b
  done
  echo "$a"
}
more_windows_than() { [ "$(visible_windows)" -gt "$1" ]; }
no_more_windows_than() { [ "$(visible_windows)" -le "$1" ]; }

# message_box_id [TITLE]: the id of a shown message box (a small window named TITLE, unnamed by
# default). Tooltips and open lists are small unnamed windows too; they are told apart by
# being override-redirect windows.
message_box_id() {
  local id
  for id in $(xdotool search --onlyvisible --name "^${1:-}\$" 2>/dev/null); do
    xwininfo -id "$id" 2>/dev/null | grep -q 'Override Redirect State: no' || continue
    xdotool getwindowgeometry "$id" | awk '/Geometry/ {split($2, s, "x"); exit !(s[2] < 200)}' || continue
    echo "$id"
    return 0
  done
  return 1
}
message_box_shown() { message_box_id "${1:-}" >/dev/null; }
no_message_box() { ! message_box_shown "${1:-}"; }
# dismiss_message WHAT [TITLE]: waits for the message box about WHAT, rests the pointer on it
# (the keyboard follows the pointer), answers it with Return and waits for it to close.
dismiss_message() {
  local id
  wait_until 20 message_box_shown "${2:-}" || fail "no message for $1"
  id=$(message_box_id "${2:-}")
  wait_until 20 window_id_drawn "$id" || fail "the message for $1 was never drawn"
  xdotool mousemove --window "$id" 60 5
  screenshot "message-$(echo "$1" | tr -c 'a-zA-Z0-9\n' -)"
  xdotool key Return
  wait_until 20 no_message_box "${2:-}" || fail "the message box for $1 stayed open"
}

# choose_in WINDOW X Y INDEX: picks item INDEX (from 0) of the choice at (X, Y) of a control
# window. The windows are counted with the pointer parked off every window, before the list
# opens and while it closes, so no tooltip is counted as the list; keys go to the list only
# once it is shown.
choose_in() {
  local before keys=() i
  for i in 1 2 3 4 5 6 7 8; do keys+=(Up); done
  for ((i = 0; i < $4; i++)); do keys+=(Down); done
  before=$(settled_windows)
  click_in "$1" "$2" "$3"
  wait_until 10 more_windows_than "$before" || fail "the list of the choice at $2,$3 of '$1' did not open"
  xdotool key "${keys[@]}" Return
  xdotool mousemove 5 1015
  wait_until 10 no_more_windows_than "$before" || fail "the list of the choice at $2,$3 of '$1' did not close"
}

# e2e_start BINARY: starts the lab with its main window moved aside, in a scratch
# copy of the run layout: RUN_DIR (the working folder) beside DATA_DIR (a copy of
# data/), so files the program writes ("../intersections.txt" is
# $SCRATCH/intersections.txt) never touch the repo and tests can run in parallel.
e2e_start() {
  local app
  app=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
  mkdir -p "$E2E_OUT"
  rm -f "$E2E_OUT"/*.png
  SCRATCH=$(mktemp -d /tmp/lab-e2e.XXXXXX)
  RUN_DIR="$SCRATCH/build"
  DATA_DIR="$SCRATCH/data"
  mkdir -p "$RUN_DIR"
  # E2E_NO_DATA=1: a working folder with no data folder beside it, as an installed lab meets.
  [ "${E2E_NO_DATA:-0}" = 1 ] || cp -r "$REPO_DIR/data" "$DATA_DIR"
  trap e2e_cleanup EXIT
  start_xvfb || fail "no X server"
  (cd "$RUN_DIR" && exec "$app") >"$E2E_OUT/stdout.log" 2>&1 &
  APP_PID=$!
  wait_window "Orvane Shell" 30
  MAIN_WIN=$(window_id "Orvane Shell")
  xdotool windowmove "$MAIN_WIN" $MAIN_X $MAIN_Y
  wait_until 10 main_window_at $MAIN_X $MAIN_Y || fail "main window did not move"
  sleep 0.3
}

main_window_at() {
  local geo
  geo=$(xdotool getwindowgeometry "$MAIN_WIN" | awk '/Position/ {print $2}')
  [ "$geo" = "$1,$2" ]
}

# Clicks at a point given in main-window coordinates.
click_main() { xdotool mousemove $((MAIN_X + $1)) $((MAIN_Y + $2)) click "${3:-1}"; }

# Canvas coordinates: the canvas sits at (5, 35) inside the main window.
canvas_move() { xdotool mousemove $((MAIN_X + 5 + $1)) $((MAIN_Y + 35 + $2)); }
canvas_click() { canvas_move "$1" "$2"; xdotool click "${3:-1}"; }
canvas_drag() {  # canvas_drag X1 Y1 X2 Y2 [button]
  local b=${5:-1}
  canvas_move "$1" "$2"; xdotool mousedown "$b"
  local i
  for i in 1 2 3 4 5 6 7 8; do
    canvas_move $(($1 + ($3 - $1) * i / 8)) $(($2 + ($4 - $2) * i / 8)); sleep 0.03
  done
  xdotool mouseup "$b"
}

# Whether a menu's window is shown (tooltips are windows too, of another type).
menu_shown() {
  local w
  for w in $(xdotool search --onlyvisible --maxdepth 1 --class '' 2>/dev/null); do
    xprop -id "$w" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q _NET_WM_WINDOW_TYPE_MENU && return 0
  done
  return 1
}

# menu_pick MENU INDEX: opens "File IO" or "Lab" and picks the INDEX-th item (from 1).
menu_pick() {
  local x
  case "$1" in
    "File IO") x=30 ;;
    "Lab") x=80 ;;
    *) fail "unknown menu $1" ;;
  esac
  click_main $x 17
  # Keys sent before the menu's window is up would reach the main window instead.
  wait_until 10 menu_shown || fail "menu $1 did not open"
  local i
  for i in $(seq 1 "$2"); do xdotool key Down; sleep 0.05; done
  xdotool key Return
  sleep 0.2
}

# lab MODE: picks the Lab item by name.
lab() {
  local modes=(Brush Shapes Camera Intersection Sceneview Interactive Rendering)
  local i
  for i in "${!modes[@]}"; do
    if [ "${modes[$i]}" = "$1" ]; then
      menu_pick Lab $((i + 1))
      wait_window "$1 UI"
      return
    fi
  done
  fail "unknown mode $1"
}

# Clicks at a point inside a control window, in that window's coordinates.
click_in() {
  local id
  id=$(window_id "$1") || true
  [ -n "$id" ] || fail "no window '$1'"
  xdotool mousemove --window "$id" "$2" "$3" click "${4:-1}"
}

screenshot() { import -window root "$E2E_OUT/$1.png"; }

# pixel X Y FILE: the "r,g,b" of a screen pixel in a screenshot.
pixel() { convert "$3" -format "%[fx:int(255*p{$1,$2}.r)],%[fx:int(255*p{$1,$2}.g)],%[fx:int(255*p{$1,$2}.b)]" info:; }
# canvas_pixel X Y FILE: the same for a canvas point (y from the canvas top).
canvas_pixel() { pixel $((MAIN_X + 5 + $1)) $((MAIN_Y + 35 + $2)) "$3"; }

# load_remembered_scene WINDOW X: "Load scene" at (X, 17) of a scene mode's window, then
# the chooser's remembered name (at first the sample quillon.sc).
load_remembered_scene() {
  click_in "$1" "$2" 17
  wait_dialog "Scene name."
  xdotool key Return
  wait_window_gone "Scene name."
}

# fly_until_changed X Y RGB: short presses of w, the pointer on the canvas, until the canvas
# pixel (X, Y) is no longer RGB. Each press is held while the program reads the key and
# released before the X server starts repeating it: one key event reaches the mode a few
# times over (the shortcut is answered with 0, so it is offered on), a few 0.05 steps.
# Holding on would repeat some 25 times a second and could carry the eye through an object
# between two pictures.
fly_until_changed() {
  local _
  canvas_move 700 550
  for _ in $(seq 1 60); do
    xdotool keydown w
    sleep 0.2
    xdotool keyup w
    pixel_is_not "$1" "$2" "$3" && return 0
  done
  fail "holding w did not fly towards the sphere"
}

# field_text WINDOW X Y: the text of a control window's field, selected, copied and read back.
field_text() {
  click_in "$1" "$2" "$3"
  xdotool key ctrl+a ctrl+c
  clipboard
}

# Pictures the checks read stay in this run's scratch folder: a run of a script
# elsewhere in the same tree shares $E2E_OUT.
grab() { import -window root "$SCRATCH/$1.png"; }
shot_pixel() { grab poll && canvas_pixel "$1" "$2" "$SCRATCH/poll.png"; }
pixel_is() { [ "$(shot_pixel "$1" "$2")" = "$3" ]; }
pixel_is_not() { [ "$(shot_pixel "$1" "$2")" != "$3" ]; }

wait_output() { wait_until "${2:-20}" grep -q -- "$1" "$E2E_OUT/stdout.log" || fail "output never showed '$1'"; }
wait_file() { wait_until "${2:-20}" test -s "$1" || fail "file $1 never written"; }

# clipboard: prints the text the program last copied (select a field, Ctrl+A Ctrl+C, then this).
clipboard() {
  if [ ! -x "$SCRATCH/read-clipboard" ]; then
    cc -O1 -o "$SCRATCH/read-clipboard" "$E2E_DIR/read_clipboard.c" -lX11 || fail "cannot build the clipboard reader"
  fi
  "$SCRATCH/read-clipboard" $((5 * E2E_SLACK))
}

e2e_pass() { echo "PASS"; }
