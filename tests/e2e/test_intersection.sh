#!/usr/bin/env bash
# The Intersection mode's "Write test": the report for a typed seed, and a file that cannot be written.
source "$(dirname "$0")/lib.sh"
e2e_start "$1"
lab Intersection
REPORT="$SCRATCH/intersections.txt"

# type_seed TEXT: replaces the "Seed" input's text.
type_seed() {
  click_in "Intersection UI" 280 40
  xdotool key ctrl+a
  xdotool type "$1"
  xdotool key Tab
}
lines_are() { [ "$(wc -l <"$REPORT")" = "$1" ]; }

# write_report: presses "Write test" and waits for the whole file.
write_report() {
  rm -f "$REPORT"
  click_in "Intersection UI" 372 37
  wait_file "$REPORT"
  wait_until 20 lines_are 6552 || fail "report has $(wc -l <"$REPORT") lines, not 6552"
}

write_report    # the initial seed, 0
[ "$(head -n 1 "$REPORT")" = "0 Cube     Hits: 1 | 0.618 (0.181, 0.3627, 0.5) (0, 0, 1)" ] ||
  fail "first line for seed 0: $(head -n 1 "$REPORT")"
cp "$REPORT" "$SCRATCH/seed0.txt"

type_seed 7
write_report
head -n 1 "$REPORT" | grep -Eq '^7 Cube     Hits: [0-9]+' || fail "first line: $(head -n 1 "$REPORT")"
tail -n 1 "$REPORT" | grep -Eq '^1644 Sphere   Hits: [0-9]+' || fail "last line: $(tail -n 1 "$REPORT")"
[ "$(awk '{print $1}' "$REPORT" | uniq | wc -l)" = 1638 ] || fail "rays are not numbered 7 to 1644 in fours"
# Seed 7 skips seven rays: its rays are those of the seed-0 file from line 29 on.
cmp -s <(head -n 6524 "$REPORT") <(tail -n +29 "$SCRATCH/seed0.txt") || fail "seed 7 rays differ from seed 0's"

# A path that cannot be opened as a file: nothing is written and the user is told.
rm -f "$REPORT"
mkdir "$REPORT"
click_in "Intersection UI" 372 37
wait_window "Write test"
screenshot alert
[ -z "$(ls -A "$REPORT")" ] || fail "something was written into the folder"
kill -0 "$APP_PID" || fail "the program died"
e2e_pass
