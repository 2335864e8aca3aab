#!/usr/bin/env bash
# Runs the whole test command (scripts/test.sh) RUNS times in a row (default 10) and
# prints one line per run and a closing "N passed, M failed" line; exits non-zero
# when any run failed. Not part of the test command: it finds the tests that fail by
# chance, which a single green run cannot.
#   --hog N       keeps N busy loops (yes >/dev/null) running beside the runs
#   --cores LIST  pins the runs (and the hogs) to those CPUs with taskset, e.g. 0,1
# Each run's full output is kept in build-soak/run-N.log.
set -euo pipefail
cd "$(dirname "$0")/.."

usage() { echo "usage: scripts/soak.sh [--hog N] [--cores LIST] [RUNS]" >&2; exit 2; }
runs=10
hogs=0
cores=""
while [ $# -gt 0 ]; do
  case "$1" in
    --hog) [ $# -ge 2 ] || usage; hogs=$2; shift 2 ;;
    --cores) [ $# -ge 2 ] || usage; cores=$2; shift 2 ;;
    -h | --help) usage ;;
    *) [[ "$1" =~ ^[0-9]+$ ]] || usage; runs=$1; shift ;;
  esac
done
[[ "$hogs" =~ ^[0-9]+$ ]] || usage

pin=()
if [ -n "$cores" ]; then
  command -v taskset >/dev/null || { echo "soak: taskset not found" >&2; exit 2; }
  pin=(taskset -c "$cores")
fi

hog_pids=()
stop_hogs() {
  local p
  for p in "${hog_pids[@]}"; do kill "$p" 2>/dev/null || true; done
}
trap stop_hogs EXIT
for _ in $(seq 1 "$hogs"); do
  "${pin[@]}" yes >/dev/null &
  hog_pids+=($!)
done

logs=build-soak
mkdir -p "$logs"
echo "soak: $runs runs of scripts/test.sh, ${hogs} hog(s), cores ${cores:-all} of $(nproc), load $(cut -d' ' -f1-3 /proc/loadavg)"
passed=0
failed=0
for run in $(seq 1 "$runs"); do
  log=$logs/run-$run.log
  start=$SECONDS
  if "${pin[@]}" scripts/test.sh >"$log" 2>&1; then
    result=PASS
    passed=$((passed + 1))
  else
    result=FAIL
    failed=$((failed + 1))
  fi
  took=$((SECONDS - start))
  # Which tests failed: ctest's list and the fuzz summary.
  what=""
  if [ $result = FAIL ]; then
    what=$(grep -E '^\s+[0-9]+ - .* \((Failed|Timeout|SEGFAULT|Subprocess aborted|Exception|Not Run)\)|FAILED \(log|^fuzz: ' "$log" |
      sed -E 's/^ +[0-9]+ - //' | tr '\n' ';' | sed 's/;$//' || true)
    [ -n "$what" ] || what="see $(tail -n 1 "$log")"
  fi
  printf 'run %d/%d: %s in %dm%02ds, load %s%s (%s)\n' "$run" "$runs" "$result" $((took / 60)) $((took % 60)) \
    "$(cut -d' ' -f1 /proc/loadavg)" "${what:+: $what}" "$log"
done
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
