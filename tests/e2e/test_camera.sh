#!/usr/bin/env bash
# Camera mode: the start view, playing "Eye Position" and its camera report, flying with a held key,
# and an IBar pan with the mouse.
source "$(dirname "$0")/lib.sh"
e2e_start "$1"
LOG="$E2E_OUT/stdout.log"

reports() { grep -c '^Frame # ' "$LOG" || true; }

# print_report: presses "Print camera" and waits for the new report to be complete.
print_report() {
  local before
  before=$(reports)
  click_in "Camera UI" 77 147
  wait_until 10 bash -c "[ \$(grep -c '^Frame # ' '$LOG') -gt $before ] && tail -n 2 '$LOG' | grep -q -- '-----'" ||
    fail "no camera report printed"
}

# last_report: the last report's frame line and its eight matrix rows, one per line, numbers only.
last_report() {
  awk '/^Frame # /{n=0; delete rows; frame=$0} /^\(/{gsub(/[(),]/, ""); rows[++n]=$0} END{print frame; for (i=1;i<=n;i++) print rows[i]}' "$LOG"
}

# expect_rows EXPECTED ACTUAL: eight rows of four numbers, equal to six significant digits.
expect_rows() {
  paste -d' ' <(echo "$1") <(echo "$2") | awk '
    function abs(x) { return x < 0 ? -x : x }
    NF != 8 { bad = 1 }
    { for (i = 1; i <= 4; i++) if (abs($i - $(i + 4)) > 2e-6 + 1e-5 * abs($i)) bad = 1 }
    END { exit bad }' || fail "matrices differ: expected
$1
got
$2"
}

# world_to_camera EX EY EZ: rows of the view from that eye towards the origin with y up.
world_to_camera() {
  awk -v ex="$1" -v ey="$2" -v ez="$3" 'BEGIN {
    l = sqrt(ex*ex + ey*ey + ez*ez); wx = ex/l; wy = ey/l; wz = ez/l
    ux = wz; uy = 0; uz = -wx; m = sqrt(ux*ux + uz*uz); ux /= m; uz /= m
    vx = wy*uz - wz*uy; vy = wz*ux - wx*uz; vz = wx*uy - wy*ux
    printf "%.9g %.9g %.9g %.9g\n", ux, uy, uz, -(ux*ex + uy*ey + uz*ez)
    printf "%.9g %.9g %.9g %.9g\n", vx, vy, vz, -(vx*ex + vy*ey + vz*ez)
    printf "%.9g %.9g %.9g %.9g\n", wx, wy, wz, -(wx*ex + wy*ey + wz*ez)
    print "0 0 0 1" }'
}
START_PROJECTION="0.025 0 0 0
0 0.0333333 0 0
0 0 -0.0334448 -0.00334448
0 0 -0.0333333 0"

current_sequence() { last_report | head -n 1 | sed -n 's/.* of sequence \(-*[0-9]*\):$/\1/p'; }

# select_sequence INDEX: picks that item of the "Test Sequence" choice, checked through a report.
select_sequence() {
  local now
  print_report
  now=$(current_sequence)
  [ "$now" = "$1" ] && return 0
  choose_in "Camera UI" 77 40 "$1"
  print_report
  now=$(current_sequence)
  [ "$now" = "$1" ] || fail "sequence $now chosen, not $1"
}

# crop_has FILE X Y W H FX: whether some pixel of that canvas rectangle satisfies the fx expression.
crop_has() {
  [ "$(convert "$1" -crop "$4x$5+$((MAIN_X + 5 + $2))+$((MAIN_Y + 35 + $3))" -fx "$6" -format '%[fx:maxima]' info:)" = 1 ]
}
shot_has() { import -window root "$E2E_OUT/poll.png" && crop_has "$E2E_OUT/poll.png" "$@"; }
current_frame() { awk '/^Frame # /{f=$3} END{print f+0}' "$LOG"; }
advanced_to() { print_report; [ "$(current_frame)" -ge "$1" ]; }
# Once paused, two reports in a row show the same frame.
stable() {
  print_report
  local a
  a=$(last_report | head -n 1)
  print_report
  [ "$a" = "$(last_report | head -n 1)" ]
}

lab Camera
wait_until 10 shot_has 5 5 1 1 "r>0.99 && g>0.99 && b>0.99" || fail "camera canvas not cleared white"
screenshot fixed
# The cube in front of the eye is lit grey, the background white.
crop_has "$E2E_OUT/fixed.png" 395 325 10 10 "r<0.9 && abs(r-b)<0.05" || fail "no grey cube at the centre of the start view"

print_report
expect_rows "$START_PROJECTION
$(world_to_camera 3 2 6)" "$(last_report | tail -n 8)"
last_report | head -n 1 | grep -qx 'Frame # 0 of sequence 0:' || fail "start report header: $(last_report | head -n 1)"

# Play "Eye Position" until the frame counter has clearly moved, then pause.
select_sequence 1
click_in "Camera UI" 77 82
wait_until 30 advanced_to 40 || fail "Eye Position did not advance"
click_in "Camera UI" 77 82
screenshot eye_position
wait_until 20 stable || fail "playback did not pause"
header=$(last_report | head -n 1)
frame=$(echo "$header" | awk '{print $3}')
echo "$header" | grep -qx "Frame # $frame of sequence 1:" || fail "report header: $header"
eye=$(awk -v f="$frame" 'BEGIN { a = f * 3.141592653589793 / 125; printf "%.17g %.17g %.17g", 6*cos(a), sin(4*a), 6*sin(a) }')
expect_rows "$START_PROJECTION
$(world_to_camera $eye)" "$(last_report | tail -n 8)"

# Keyboard: after a click on the canvas, a held Left arrow turns the view.
select_sequence 6
canvas_click 700 550
before=$(last_report | sed -n 6p)
turned() { print_report; [ "$(last_report | sed -n 6p)" != "$before" ]; }
xdotool keydown Left
wait_until 20 turned || { xdotool keyup Left; fail "Left arrow did not turn the camera"; }
xdotool keyup Left
last_report | head -n 1 | grep -qx "Frame # $frame of sequence 6:" || fail "keyboard report header: $(last_report | head -n 1)"

# IBar: the blue stem stands at the canvas centre; hovering the stem just above the
# middle bar rings the pan handle.
select_sequence 7
wait_until 10 shot_has 398 200 5 1 "b>0.8 && r<0.5 && g<0.5" || fail "no IBar stem"
canvas_move 400 269
wait_until 10 shot_has 407 282 6 5 "r<0.5 && g<0.5 && b<0.5" || fail "pan handle not highlighted"
screenshot ibar_hover
# A pan follows the mouse: 80 pixels are 0.2 NDC, so the eye moves
# 0.2 * 7 * tan(45 degrees) = 1.4 to the left.
before=$(last_report | tail -n 4)
canvas_drag 400 269 480 269
print_report
last_report | head -n 1 | grep -qx "Frame # $frame of sequence 7:" || fail "IBar report header: $(last_report | head -n 1)"
expected=$(echo "$before" | awk 'NR == 1 { $4 = $4 + 1.4 } { print }')
expect_rows "$START_PROJECTION
$expected" "$(last_report | tail -n 8)"
screenshot ibar_panned
e2e_pass
