#!/usr/bin/env bash
# The physically based path tracer on four scenes: samples per second, and the
# error at equal samples and at equal time against a long reference.
#
#   tools/bench/physical_bench.sh
#
# The scenes: room.sc (emitters, a lamp, a mirror and a glass ball); glass.sc
# (glass lit by the sky and two lamps); lights.sc (point, spot and directional
# lamps and a wide emitter); meshlight, a scene written here and lit only by
# an emitting triangle mesh (data/meshes/ring.obj). For each, at SIZE (default
# 128x128) on THREADS (default every core): a reference of REF_SAMPLES samples
# a pixel (default 2048) written as a float map; a run of EQUAL_SAMPLES
# samples (default 16); then a run of SECONDS_BUDGET (default 4) seconds'
# worth of samples, measured from a short run's rate; the relative RMSE of
# both runs against the reference (pfm_compare, linear radiance). BUILD_DIR
# (default build) is where lab-render is built, LAB_RENDER another binary to
# measure. REF_DIR, when set, keeps the references there and reuses them, so
# two builds can be measured against the same ones.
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
render=${LAB_RENDER:-"$repo/$build/lab-render"}
cmake --build "$build" --target lab-pfm-compare -j "$(nproc)" >/dev/null
pfm_compare="$repo/$build/lab-pfm-compare"

rate() {  # samples per second from lab-render's summary line
    sed -n 's/.* \([0-9][0-9]*\) samples\/s$/\1/p'
}
error() {  # relative RMSE of a float map against the reference
    "$pfm_compare" "$1" "$2" | sed 's/.*relative rmse //'
}

# Lit by an emitting mesh alone, tilted and stretched over a floor, a wall and a ball.
cat >"$work/meshlight.sc" <<'SCENE'
camera [ eye 0 2.5 5 focus 0 0.5 0 angle 45 ]
mastersubgraph root [
  trans [ translate 0 -0.05 0 scale 8 0.1 8 object cube [ diffuse 0.7 0.7 0.7 ] ]
  trans [ translate 0 1 -1.5 scale 4 2 0.1 object cube [ diffuse 0.6 0.6 0.6 ] ]
  trans [ translate 0 1 0 rotate 1 0 0 60 scale 1.5 0.6 1.5 object mesh [ file ../data/meshes/ring.obj emit 3 2 1 ] ]
  trans [ translate 1.3 0.4 0.8 scale 0.8 0.8 0.8 object sphere [ diffuse 0.3 0.5 0.8 ] ]
]
SCENE

printf '%-8s %12s %18s %8s %16s\n' scene "samples/s" "rel. RMSE at $equal_samples" samples "rel. RMSE at ${seconds} s"
for scene in room glass lights meshlight; do
    # Texture and mesh paths in the scenes are relative to the build folder.
    cd "$repo/$build"
    file="../data/scenes/$scene.sc"
    [[ $scene == meshlight ]] && file="$work/meshlight.sc"
    ref="$refs/$scene-$size-$ref_samples.pfm"
    [[ -s $ref ]] || "$render" "$file" -o "$ref" --type physical --size "$size" \
        --threads "$threads" --samples "$ref_samples" --seed 99 >/dev/null
    "$render" "$file" -o "$work/equal.pfm" --type physical --size "$size" \
        --threads "$threads" --samples "$equal_samples" >/dev/null
    per_second=$("$render" "$file" -o "$work/probe.pfm" --type physical --size "$size" \
        --threads "$threads" --samples 16 | rate)
    pixels=$(( ${size%x*} * ${size#*x} ))
    samples=$(( per_second * seconds / pixels ))
    (( samples < 1 )) && samples=1
    line=$("$render" "$file" -o "$work/run.pfm" --type physical --size "$size" \
        --threads "$threads" --samples "$samples")
    printf '%-8s %12s %18s %8s %16s\n' "$scene" "$(echo "$line" | rate)" "$(error "$work/equal.pfm" "$ref")" \
        "$samples" "$(error "$work/run.pfm" "$ref")"
done
