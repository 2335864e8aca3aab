#!/usr/bin/env bash
# The physical path tracer against Cycles (Blender) on sample scenes with
# only lobes both can draw (tools/cycles/make_cycles_scenes.py: room_cycles.sc,
# diffuse, mirror and glass balls and an emitting panel; glass_cycles.sc, glass
# under the sky):
#
#   tools/bench/physical_vs_cycles.sh
#
# For each of SCENES (default "room glass"):
# 1. Match: long renders of both (REF_SAMPLES, default 8192 samples a pixel
#    for the lab, CYCLES_REF_SAMPLES, default 4096, for Cycles), compared by
#    pfm_compare: ratio of mean luminances, mean relative difference of
#    16 x 16-pixel blocks (linear).
# 2. Equal time: ROUNDS (default 5) rounds, each one lab run and one Cycles
#    run of SECONDS_BUDGET (default 16) seconds on THREADS (default 8)
#    threads, alternately, each one's relative RMSE against Cycles' long
#    reference (a different seed from the runs'); the medians and the samples
#    per second of both, with the load average before each round.
# SIZE is WxH (default 256x256); BUILD_DIR (default build) holds lab-render;
# WORK_DIR keeps the references between runs (ROUNDS=0: the match alone).
# Blender is a development tool only: without it the script says so and
# exits 0 (install: apt-get install blender).
set -euo pipefail
cd "$(dirname "$0")/../.."
repo=$(pwd)
if ! command -v blender >/dev/null 2>&1; then
    echo "physical_vs_cycles: blender is not installed (apt-get install blender); nothing compared"
    exit 0
fi
build=${BUILD_DIR:-build}
size=${SIZE:-256x256}
w=${size%x*}
h=${size#*x}
threads=${THREADS:-8}
ref_samples=${REF_SAMPLES:-8192}
cycles_ref_samples=${CYCLES_REF_SAMPLES:-4096}
seconds=${SECONDS_BUDGET:-16}
rounds=${ROUNDS:-5}
work=${WORK_DIR:-$(mktemp -d)}
[[ -z ${WORK_DIR:-} ]] && trap 'rm -rf "$work"' EXIT
mkdir -p "$work"
python3 tools/cycles/make_cycles_scenes.py "$work"
[[ $build == /* ]] || build="$repo/$build"
render="$build/lab-render"
cmake --build "$build" --target lab-pfm-compare -j "$(nproc)" >/dev/null
pfm_compare="$build/lab-pfm-compare"

cycles() {  # cycles OUT [options]: prints "samples seconds samples/s"
    local out=$1
    shift
    blender -b --factory-startup --python "$repo/tools/cycles/sc_to_cycles.py" -- "$flat" "$out" \
        --size "$w" "$h" --threads "$threads" "$@" 2>/dev/null |
        sed -n 's/^cycles: \([0-9]*\) samples in \([0-9.]*\) s (\([0-9]*\) samples\/s)$/\1 \2 \3/p'
}

lab() {  # lab OUT [options]: prints "samples seconds samples/s"
    local out=$1
    shift
    "$render" "$scene" -o "$out" --type physical --size "$size" --threads "$threads" "$@" |
        sed -n 's/.* \([0-9.]*\) s, \([0-9]*\) samples\/s\(, \([0-9]*\) of [0-9]* samples reached.*\)\{0,1\}$/\4 \1 \2/p'
}

rmse() { "$pfm_compare" "$1" "$2" | sed 's/.*relative rmse //'; }

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

for name in ${SCENES:-room glass}; do
    scene="$work/${name}_cycles.sc"
    # Cycles is given the scene as the lab's own parser flattened it.
    flat="$work/${name}_cycles.json"
    "$render" flatten "$scene" >"$flat"
    echo "scene: ${name}_cycles.sc at $size, $threads threads; load average $(cut -d' ' -f1-3 /proc/loadavg)"
    [[ -f $work/${name}_lab_ref.pfm ]] || lab "$work/${name}_lab_ref.pfm" --samples "$ref_samples" --seed 7 >/dev/null
    [[ -f $work/${name}_cycles_ref.pfm ]] || cycles "$work/${name}_cycles_ref.pfm" --samples "$cycles_ref_samples" --seed 7 >/dev/null
    echo "match ($ref_samples lab samples against $cycles_ref_samples of Cycles):"
    echo "  $("$pfm_compare" "$work/${name}_lab_ref.pfm" "$work/${name}_cycles_ref.pfm")"

    printf '%-6s %-9s %8s %8s %12s %10s\n' round renderer samples seconds "samples/s" "rel. RMSE"
    : >"$work/${name}_lab.txt"
    : >"$work/${name}_cycles.txt"
    for round in $(seq 1 "$rounds"); do
        load=$(cut -d' ' -f1 /proc/loadavg)
        read -r n t r < <(lab "$work/lab_run.pfm" --time-limit "$seconds" --samples 1000000 --seed "$round")
        e=$(rmse "$work/lab_run.pfm" "$work/${name}_cycles_ref.pfm")
        echo "$e $r" >>"$work/${name}_lab.txt"
        printf '%-6s %-9s %8s %8s %12s %10s  (load %s)\n' "$round" lab "$n" "$t" "$r" "$e" "$load"
        read -r n t r < <(cycles "$work/cycles_run.pfm" --time-limit "$seconds" --samples 1000000 --seed "$round")
        e=$(rmse "$work/cycles_run.pfm" "$work/${name}_cycles_ref.pfm")
        echo "$e $r" >>"$work/${name}_cycles.txt"
        printf '%-6s %-9s %8s %8s %12s %10s\n' "$round" cycles "$n" "$t" "$r" "$e"
    done
    for who in lab cycles; do
        [[ -s $work/${name}_$who.txt ]] || continue
        printf 'median %-9s rel. RMSE %s, %s samples/s\n' "$who" "$(cut -d' ' -f1 "$work/${name}_$who.txt" | median)" \
            "$(cut -d' ' -f2 "$work/${name}_$who.txt" | median)"
    done
done
