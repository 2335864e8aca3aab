#!/usr/bin/env bash
# The physically based path tracer on three sample scenes: samples per second,
# and the error at equal time against a long reference render of its own.
#
#   tools/bench/physical_bench.sh
#
# For each scene (room.sc: emitters, a lamp, a mirror and a glass ball;
# glass.sc: glass lit by the sky and two lamps; lights.sc: lamps only, point,
# spot and directional, plus a dim sky), at SIZE (default 128x128) on THREADS
# (default every core): a reference of REF_SAMPLES samples a pixel (default
# 2048) written as a float map; then a run of SECONDS (default 4) worth of
# samples, measured from a short run's rate; then the relative RMSE of that
# run against the reference (pfm_compare, linear radiance). BUILD_DIR
# (default build) is where lab-render is built.
set -euo pipefail
cd "$(dirname "$0")/../.."
repo=$(pwd)
build=${BUILD_DIR:-build}
size=${SIZE:-128x128}
threads=${THREADS:-$(nproc)}
ref_samples=${REF_SAMPLES:-2048}
seconds=${SECONDS_BUDGET:-4}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
g++ -O2 -std=c++17 tools/bench/pfm_compare.cpp -o "$work/pfm_compare"
render="$repo/$build/lab-render"

rate() {  # samples per second from lab-render's summary line
    sed -n 's/.* \([0-9][0-9]*\) samples\/s$/\1/p'
}

printf '%-10s %14s %10s %14s\n' scene "samples/s" samples "rel. RMSE"
for scene in room glass lights; do
    # Texture paths in the scenes are relative to the build folder.
    cd "$repo/$build"
    "$render" "../data/scenes/$scene.sc" -o "$work/ref.pfm" --type physical --size "$size" \
        --threads "$threads" --samples "$ref_samples" --seed 99 >/dev/null
    per_second=$("$render" "../data/scenes/$scene.sc" -o "$work/probe.pfm" --type physical --size "$size" \
        --threads "$threads" --samples 16 | rate)
    pixels=$(( ${size%x*} * ${size#*x} ))
    samples=$(( per_second * seconds / pixels ))
    (( samples < 1 )) && samples=1
    line=$("$render" "../data/scenes/$scene.sc" -o "$work/run.pfm" --type physical --size "$size" \
        --threads "$threads" --samples "$samples")
    error=$("$work/pfm_compare" "$work/run.pfm" "$work/ref.pfm" | sed 's/.*relative rmse //')
    printf '%-10s %14s %10s %14s\n' "$scene" "$(echo "$line" | rate)" "$samples" "$error"
done
