#!/usr/bin/env bash
# Times scripts/run.sh from a fresh clone to the lab's window on screen: the
# steps as setup.sh reports them (installing, configuring, building), the start
# (from the build's end to the window shown) and the whole, with the load
# average when it began.
#   tools/bench/run_sh_timing.sh [cold|warm]
# cold (default): no compiler cache, as a new user's first run.
# warm: ccache on, the clone at a fixed path, run twice; the second is timed
#       (a rebuild from a fresh clone where the cache already holds the objects).
# It clones the committed HEAD of this repository; every package must be installed.
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
mode=${1:-cold}
source "$repo/scripts/xvfb.sh"
scratch=$(mktemp -d /tmp/lab-runsh.XXXXXX)
app=""
cleanup() {
  [ -n "$app" ] && kill "$app" 2>/dev/null || true
  stop_xvfb
  rm -rf "$scratch"
}
trap cleanup EXIT
start_xvfb

# run_once FOLDER: clones into FOLDER, runs run.sh until the window shows; prints the figures.
run_once() {
  rm -rf "$1"
  git clone -q "$repo" "$1"
  local log=$scratch/run.log load begin end
  load=$(cut -d' ' -f1-3 /proc/loadavg)
  begin=$EPOCHREALTIME
  if [ "$mode" = cold ]; then
    (cd "$1" && exec env -u CMAKE_EXTRA_ARGS CCACHE_DISABLE=1 scripts/run.sh) >"$log" 2>&1 &
  else
    (cd "$1" && exec env -u CMAKE_EXTRA_ARGS CCACHE_BASEDIR="$1" CCACHE_NOHASHDIR=1 scripts/run.sh) >"$log" 2>&1 &
  fi
  app=$!
  local i
  for ((i = 0; i < 36000; i++)); do
    xdotool search --onlyvisible --name '^Orvane Shell$' >/dev/null 2>&1 && break
    kill -0 "$app" 2>/dev/null || { cat "$log"; echo "run.sh ended without a window" >&2; exit 1; }
    sleep 0.1
  done
  end=$EPOCHREALTIME
  # run.sh has waited for setup.sh and exec'd the lab, so its children's CPU
  # time (fields 16 and 17, in clock ticks) is the whole install and build's.
  local cpu
  cpu=$(awk -v hz="$(getconf CLK_TCK)" '{ printf "%.0f", ($16 + $17) / hz }' "/proc/$app/stat" 2>/dev/null || echo "?")
  kill "$app" 2>/dev/null || true
  wait "$app" 2>/dev/null || true
  app=""
  grep -E 'took|Starting' "$log" | sed 's/^ *//'
  awk -v a="$begin" -v b="$end" -v l="$load" -v m="$mode" -v c="$cpu" \
    'BEGIN { printf "%s: window shown %.1f s after run.sh began; load average at the start %s; CPU time of the steps %s s\n", m, b - a, l, c }'
}

if [ "$mode" = warm ]; then
  run_once "$scratch/lab" >/dev/null
fi
run_once "$scratch/lab"
