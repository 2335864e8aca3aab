#!/usr/bin/env bash
# The physically based path tracer on three sample scenes: samples per second,
# and the error at equal samples and at equal time against a long reference.
#
#   tools/bench/physical_bench.sh
#
# For each scene (room.sc: emitters, a lamp, a mirror and a glass ball;
# glass.sc: glass lit by the sky and two lamps; lights.sc: lamps only, point,
# spot and directional, plus a dim sky), at SIZE (default 128x128) on THREADS
# (default every core): a reference of REF_SAMPLES samples a pixel (default
# 2048) written as a float map; a run of EQUAL_SAMPLES samples (default 16);
# then a run of SECONDS_BUDGET (default 4) seconds' worth of samples, measured
# from a short run's rate; the relative RMSE of both runs against the
# reference (pfm_compare, linear radiance). BUILD_DIR (default build) is where
# lab-render is built, LAB_RENDER another binary to measure. REF_DIR, when
# set, keeps the references there and reuses them, so two builds can be
# measured against the same ones.
set -euo pipefail
cd "$(dirname "$0")/../.."
repo=$(pwd)
build=${BUILD_DIR:-build}
size=${SIZE:-128x128}
threads=${THREADS:-$(nproc)}
ref_samples=${REF_SAMPLES:-2048}
equal_samples=${EQUAL_SAMPLES:-16}
seconds=${SECONDS_BUDGET:-4}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
refs=${REF_DIR:-$work}
mkdir -p "$refs"
g++ -O2 -std=c++17 tools/bench/pfm_compare.cpp -o "$work/pfm_compare"
render=${LAB_RENDER:-"$repo/$build/lab-render"}

rate() {  # samples per second from lab-render's summary line
    sed -n 's/.* \([0-9][0-9]*\) samples\/s$/\1/p'
}
error() {  # relative RMSE of a float map against the reference
    "$work/pfm_compare" "$1" "$2" | sed 's/.*relative rmse //'
}

printf '%-8s %12s %18s %8s %16s\n' scene "samples/s" "rel. RMSE at $equal_samples" samples "rel. RMSE at ${seconds} s"
for scene in room glass lights; do
    # Texture paths in the scenes are relative to the build folder.
    cd "$repo/$build"
    ref="$refs/$scene-$size-$ref_samples.pfm"
    [[ -s $ref ]] || "$render" "../data/scenes/$scene.sc" -o "$ref" --type physical --size "$size" \
        --threads "$threads" --samples "$ref_samples" --seed 99 >/dev/null
    "$render" "../data/scenes/$scene.sc" -o "$work/equal.pfm" --type physical --size "$size" \
        --threads "$threads" --samples "$equal_samples" >/dev/null
    per_second=$("$render" "../data/scenes/$scene.sc" -o "$work/probe.pfm" --type physical --size "$size" \
        --threads "$threads" --samples 16 | rate)
    pixels=$(( ${size%x*} * ${size#*x} ))
    samples=$(( per_second * seconds / pixels ))
    (( samples < 1 )) && samples=1
    line=$("$render" "../data/scenes/$scene.sc" -o "$work/run.pfm" --type physical --size "$size" \
        --threads "$threads" --samples "$samples")
    printf '%-8s %12s %18s %8s %16s\n' "$scene" "$(echo "$line" | rate)" "$(error "$work/equal.pfm" "$ref")" \
        "$samples" "$(error "$work/run.pfm" "$ref")"
done
