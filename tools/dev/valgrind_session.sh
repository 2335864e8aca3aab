#!/usr/bin/env bash
# Runs graphics-lab under valgrind's memcheck through a representative session
# and fails on any invalid read or write, or any leak from the program's own code.
#   tools/dev/valgrind_session.sh build/graphics-lab
# The session: every mode in turn; a brush stroke; Tessellate; a camera sequence
# played; the intersection report written; the sample scene loaded in Sceneview,
# Interactive (with a pick) and Rendering; a ray trace to the end; a screen shot;
# File IO > Exit. Slow (several minutes): not part of scripts/test.sh.
# Needs valgrind, xvfb, xdotool and python3 (apt-get install valgrind).
source "$(dirname "$0")/../../tests/e2e/lib.sh"
command -v valgrind >/dev/null || { echo "valgrind is not installed (apt-get install valgrind)"; exit 2; }
app=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
mkdir -p "$E2E_OUT"
XML="$E2E_OUT/memcheck.xml"
SCRATCH=$(mktemp -d /tmp/lab-valgrind.XXXXXX)
RUN_DIR="$SCRATCH/build"
DATA_DIR="$SCRATCH/data"
mkdir -p "$RUN_DIR"
cp -r "$REPO_DIR/data" "$DATA_DIR"
trap e2e_cleanup EXIT
start_xvfb || fail "no X server"
# softpipe keeps Mesa from compiling code at run time, which memcheck cannot follow.
(cd "$RUN_DIR" && GALLIUM_DRIVER=softpipe exec valgrind --tool=memcheck --leak-check=full \
  --show-leak-kinds=definite --num-callers=30 --suppressions="$REPO_DIR/tools/dev/valgrind.supp" \
  --xml=yes --xml-file="$XML" \
  "$app") >"$E2E_OUT/stdout.log" 2>&1 &
APP_PID=$!
wait_window "Orvane Shell" 300
MAIN_WIN=$(window_id "Orvane Shell")
xdotool windowmove "$MAIN_WIN" $MAIN_X $MAIN_Y
wait_until 60 main_window_at $MAIN_X $MAIN_Y || fail "main window did not move"
sleep 2

slow_menu() {  # slow_menu X INDEX: the menus open slowly under valgrind
  click_main "$1" 17
  sleep 3
  local k
  for k in $(seq 1 "$2"); do xdotool key Down; sleep 0.3; done
  xdotool key Return
}
slow_lab() {
  local modes=(Brush Shapes Camera Intersection Sceneview Interactive Rendering) i
  for i in "${!modes[@]}"; do
    [ "${modes[$i]}" = "$1" ] || continue
    slow_menu 80 $((i + 1))
    wait_window "$1 UI" 120
    sleep 2
  done
}
accept_chooser() {  # accept_chooser TITLE: takes the offered file name
  wait_window "$1" 120
  sleep 2
  xdotool key Return
  wait_window_gone "$1" 120
  sleep 3
}

slow_lab Brush
canvas_drag 100 100 300 200
sleep 3
slow_lab Shapes
click_in "Shapes UI" 155 127
sleep 5
slow_lab Camera
click_in "Camera UI" 50 82
sleep 5
slow_lab Intersection
click_in "Intersection UI" 372 37
wait_file "$SCRATCH/intersections.txt" 300
slow_lab Sceneview
click_in "Sceneview UI" 55 17
accept_chooser "Scene name."
slow_lab Interactive
click_in "Interactive UI" 55 17
accept_chooser "Scene name."
xdotool keydown shift; canvas_click 400 300; xdotool keyup shift
sleep 5
slow_lab Rendering
click_in "Rendering UI" 55 17
accept_chooser "Scene name."
for x in 60 145; do click_in "Rendering UI" $x 197; xdotool key ctrl+a; xdotool type 48; xdotool key Tab; done
click_in "Rendering UI" 200 37; sleep 3; xdotool key Down; sleep 0.5; xdotool key Return; sleep 2  # Ray trace
click_in "Rendering UI" 55 47
# The progress bar's right end turns dark green when the render is done.
progress_full() {
  screenshot progress
  local pos
  pos=$(xdotool getwindowgeometry "$(window_id "Rendering UI")" | awk '/Position/ {print $2}')
  [ "$(pixel $((${pos%,*} + 300)) $((${pos#*,} + 230)) "$E2E_OUT/progress.png")" = "0,145,0" ]
}
wait_until 600 progress_full || fail "the ray trace did not end"
screenshot session-end
slow_menu 30 2
accept_chooser "Image name."
wait_file "$DATA_DIR/screenshot.bmp" 120
slow_menu 30 3
wait_until 300 bash -c "! kill -0 $APP_PID 2>/dev/null" || fail "the program did not exit"
APP_PID=""

python3 - "$XML" "$app" <<'PY'
import sys
import xml.etree.ElementTree as ET
xml, app = sys.argv[1], sys.argv[2]
errors = ET.parse(xml).getroot().findall("error")


def caller_is_ours(error):
    """Whether the first frame past memcheck's own replacements (malloc, memcpy, ...) is in the lab."""
    for frame in error.iter("frame"):
        obj = frame.findtext("obj") or ""
        if "vgpreload" in obj:
            continue
        return obj == app
    return False


bad = []
for e in errors:
    kind = e.findtext("kind")
    if kind.startswith("Invalid") or (kind.startswith(("Leak_Definitely", "Uninit")) and caller_is_ours(e)):
        where = [f"{f.findtext('fn')} {f.findtext('file')}:{f.findtext('line')}" for f in e.iter("frame")][:4]
        bad.append((kind, e.findtext("what") or e.findtext("xwhat/text"), where))
print(f"memcheck: {len(errors)} reports; {len(bad)} invalid accesses, or leaks and uninitialised values from the lab's own code")
for kind, text, where in bad:
    print(f"  {kind}: {text}\n    at {where}")
sys.exit(1 if bad else 0)
PY
echo "PASS (full report: $XML)"
