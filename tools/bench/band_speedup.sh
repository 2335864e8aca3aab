#!/usr/bin/env bash
# Speed-up of the GNU parallel recipe (tools/cluster/render-parallel.sh) with
# four local jobs over one lab-render process rendering the same picture:
# first like for like, one thread a process, then every process with its
# default of one thread per core. Times are whole runs (load, render, write,
# and for the recipe the merge), the fastest of REPEATS (default 3). Every
# merged picture is checked against the single run's.
#
#   tools/bench/band_speedup.sh [REPEATS]
set -euo pipefail
cd "$(dirname "$0")/../.."
repeats=${1:-3}
[ -x build/lab-render ] || cmake --build build --target lab-render -j "$(nproc)"
cd build  # the scenes' texture paths are relative to it
export LAB_RENDER=$PWD/lab-render
recipe=../tools/cluster/render-parallel.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The fastest wall time of a command, in seconds.
fastest() {
  local best="" start end i
  for ((i = 0; i < repeats; i++)); do
    start=$(date +%s%N)
    "$@" >/dev/null
    end=$(date +%s%N)
    best=$(awk -v t="$(((end - start) / 1000))" -v b="$best" 'BEGIN { t /= 1e6; print (b == "" || t < b) ? t : b }')
  done
  echo "$best"
}

printf '%-34s %-9s %10s %10s %8s\n' picture threads "1 process" "4 jobs" speed-up
bench() {  # LABEL SCENE lab-render options...
  local label=$1 scene=$2 one four threads
  shift 2
  for threads in 1 all; do
    local per=()
    [ "$threads" = 1 ] && per=(--threads 1)
    one=$(fastest "$LAB_RENDER" "$scene" -o "$work/one.ppm" "${per[@]}" "$@")
    four=$(fastest "$recipe" -j 4 "$scene" "$work/four.ppm" 4 "${per[@]}" "$@")
    cmp -s "$work/one.ppm" "$work/four.ppm" || { echo "the merged picture differs from the single run" >&2; exit 1; }
    printf '%-34s %-9s %9.2fs %9.2fs %8.2f\n' "$label" "$threads" "$one" "$four" \
      "$(awk -v a="$one" -v b="$four" 'BEGIN { print a / b }')"
  done
}
bench "glass.sc ray 1280x960" ../data/scenes/glass.sc --size 1280x960
bench "room.sc path 320x240, 8 samples" ../data/scenes/room.sc --type path --size 320x240 --samples 8
