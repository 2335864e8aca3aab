#!/usr/bin/env bash
# Renders the same scenes with lab-render and with POV-Ray 3.7 at the same
# sizes, with one thread and with every core, and prints the wall-clock times
# side by side with the ratio lab-render / POV-Ray (below 1: lab-render faster).
#
#   tools/bench/run_benchmark.sh [SIZE ...]      default sizes: 640x480 1280x960
#
# Scenes: the generated shapes.sc and city.sc (4,096 objects, for the grid),
# and every scene in data/scenes that POV-Ray can be given (no textures, no cow).
# Both programs load, render and write a PNG; the time is the whole run, the
# fastest of REPEATS runs (default 3). POV-Ray gets the features both
# share: no anti-aliasing, the primary ray plus five bounces.
# BUILD_DIR (default build) is where lab-render is built.
set -euo pipefail
cd "$(dirname "$0")/../.."
repo=$(pwd)
build_dir=${BUILD_DIR:-build}
repeats=${REPEATS:-3}
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(640x480 1280x960)

if ! command -v povray >/dev/null; then
  echo "Installing POV-Ray (Debian package povray)..."
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq povray >/dev/null
fi

cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build_dir" -j "$(nproc)" --target lab-render lab-sc2pov >/dev/null
lab_render=$repo/$build_dir/lab-render
sc2pov=$repo/$build_dir/lab-sc2pov

work=$(mktemp -d /tmp/lab-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT
python3 tools/bench/make_bench_scenes.py "$work"
scenes=("$work/shapes.sc" "$work/city.sc")
for s in data/scenes/*.sc; do
  [ -e "$s" ] || continue
  if "$sc2pov" "$s" 16 16 >/dev/null 2>&1; then scenes+=("$repo/$s"); else echo "skipped $s: POV-Ray cannot be given it"; fi
done

now() { date +%s.%N; }
calc() { awk "BEGIN { print ($1) }"; }
# best_time COMMAND...: seconds of the fastest of $repeats runs (other work on
# the machine only ever adds time, so the fastest run is the fairest).
best_time() {
  local start end t best=""
  for _ in $(seq 1 "$repeats"); do
    start=$(now)
    "$@" >/dev/null 2>&1 || { echo "failed: $*" >&2; exit 1; }
    end=$(now)
    t=$(calc "$end - $start")
    if [ -z "$best" ] || [ "$(calc "$t < $best")" = 1 ]; then best=$t; fi
  done
  printf '%.3f' "$best"
}

cores=$(nproc)
echo "machine: $cores cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//')"
echo "POV-Ray: $(povray --version 2>&1 | grep -m1 'POV-Ray' || true)"
echo
printf '%-12s %-10s %7s %9s %9s %7s\n' scene size threads lab-render POV-Ray ratio
worst=0
for scene in "${scenes[@]}"; do
  name=$(basename "$scene" .sc)
  for size in "${sizes[@]}"; do
    w=${size%x*}
    h=${size#*x}
    "$sc2pov" "$scene" "$w" "$h" >"$work/$name.pov"
    for threads in 1 "$cores"; do
      lab=$(best_time "$lab_render" "$scene" -o "$work/$name-lab.png" --size "$size" --threads "$threads")
      pov=$(best_time povray -D -V -GA -A +WT"$threads" +W"$w" +H"$h" +I"$work/$name.pov" \
        +O"$work/$name-pov.png" +FN File_Gamma=1.0)
      ratio=$(calc "$lab / $pov")
      printf '%-12s %-10s %7s %8ss %8ss %7.3f\n' "$name" "$size" "$threads" "$lab" "$pov" "$ratio"
      [ "$(calc "$ratio > $worst")" = 1 ] && worst=$ratio
    done
  done
done
echo
printf 'highest ratio lab-render/POV-Ray: %.3f (%s)\n' "$worst" \
  "$([ "$(calc "$worst < 1")" = 1 ] && echo "lab-render faster on every run" || echo "POV-Ray faster somewhere")"
