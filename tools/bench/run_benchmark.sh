#!/usr/bin/env bash
# Renders the same scenes with lab-render and with POV-Ray 3.7 at the same
# sizes, with one thread and with every core, and prints the wall-clock times
# side by side with the ratio lab-render / POV-Ray (below 1: lab-render faster),
# lab-render's time with the uniform grid (--accel grid) beside its default
# bounding volume hierarchy, and the rays it casts per second.
#
#   tools/bench/run_benchmark.sh [SIZE ...]   default sizes: 640x480 1280x960 2048x2048
#
# Scenes: the generated shapes.sc, city.sc (4,096 objects) and field.sc (5,000
# objects), and every scene in data/scenes that POV-Ray can be given (no
# textures, no cow). Both programs load, render and write a PNG; a time is the
# whole run, the median of REPEATS runs (default 3) taken in turn with the other
# programs', so load on a shared machine falls on all of them alike. POV-Ray
# gets the features both share: no anti-aliasing, the primary ray plus five
# bounces.
#
# Rays per second count every ray a ray trace casts (primary, shadow, mirror
# and refraction; lab-raycount counts them) over lab-render's own tracing time,
# which leaves out loading the scene and writing the image; on one thread it is
# the rate per thread. A second table gives the rate per thread in processor
# time (lab-raycount traces on one thread and reads its clock), which other
# work on a shared machine disturbs far less, for the hierarchy and the grid.
#
# Last, the path tracer on data/scenes/room.sc at 256x256: 128 samples with
# every core, PATH_SAMPLES_1 (default 16) on one thread; samples per second.
# BUILD_DIR (default build) is where lab-render is built.
set -euo pipefail
cd "$(dirname "$0")/../.."
repo=$(pwd)
build_dir=${BUILD_DIR:-build}
repeats=${REPEATS:-3}
path_samples_1=${PATH_SAMPLES_1:-16}
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(640x480 1280x960 2048x2048)

if ! command -v povray >/dev/null; then
  echo "Installing POV-Ray (Debian package povray)..."
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq povray >/dev/null
fi

cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build_dir" -j "$(nproc)" --target lab-render lab-sc2pov lab-raycount >/dev/null
lab_render=$repo/$build_dir/lab-render
sc2pov=$repo/$build_dir/lab-sc2pov
raycount=$repo/$build_dir/lab-raycount

work=$(mktemp -d /tmp/lab-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT
python3 tools/bench/make_bench_scenes.py "$work"
scenes=("$work/shapes.sc" "$work/city.sc" "$work/field.sc")
for s in data/scenes/*.sc; do
  [ -e "$s" ] || continue
  if "$sc2pov" "$s" 16 16 >/dev/null 2>&1; then scenes+=("$repo/$s"); else echo "skipped $s: POV-Ray cannot be given it"; fi
done

now() { date +%s.%N; }
calc() { awk "BEGIN { print ($1) }"; }
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
# timed VAR COMMAND...: appends the run's wall seconds to the array VAR; the
# command's standard output is kept in $work/last.
timed() {
  local -n into=$1
  shift
  local start end
  start=$(now)
  "$@" >"$work/last" 2>/dev/null || { echo "failed: $*" >&2; exit 1; }
  end=$(now)
  into+=("$(calc "$end - $start")")
}
# The seconds lab-render reports for its tracing alone: "..., 0.123 s, ...".
traced_seconds() { sed -n 's/.*, \([0-9.]*\) s, .*/\1/p' "$work/last"; }

cores=$(nproc)
echo "machine: $cores cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//'), load average $(cut -d' ' -f1-3 /proc/loadavg)"
echo "POV-Ray: $(povray --version 2>&1 | grep -m1 'POV-Ray' || true)"
echo "times: median of $repeats runs, whole process"
echo
printf '%-10s %-10s %7s %9s %9s %9s %7s %9s\n' scene size threads lab-render grid POV-Ray ratio Mrays/s
worst=0
for scene in "${scenes[@]}"; do
  name=$(basename "$scene" .sc)
  for size in "${sizes[@]}"; do
    w=${size%x*}
    h=${size#*x}
    "$sc2pov" "$scene" "$w" "$h" >"$work/$name.pov"
    rays=$("$raycount" "$scene" "$w" "$h" | cut -d' ' -f1)
    for threads in 1 "$cores"; do
      bvh=() grid=() pov=() traced=()
      for _ in $(seq 1 "$repeats"); do
        timed bvh "$lab_render" "$scene" -o "$work/$name-lab.png" --size "$size" --threads "$threads"
        traced+=("$(traced_seconds)")
        timed grid "$lab_render" "$scene" -o "$work/$name-grid.png" --size "$size" --threads "$threads" --accel grid
        timed pov povray -D -V -GA -A +WT"$threads" +W"$w" +H"$h" +I"$work/$name.pov" \
          +O"$work/$name-pov.png" +FN File_Gamma=1.0
      done
      lab=$(median "${bvh[@]}")
      ratio=$(calc "$lab / $(median "${pov[@]}")")
      mrays=$(calc "$rays / $(median "${traced[@]}") / 1e6")
      printf '%-10s %-10s %7s %8.3fs %8.3fs %8.3fs %7.3f %9.2f\n' "$name" "$size" "$threads" "$lab" \
        "$(median "${grid[@]}")" "$(median "${pov[@]}")" "$ratio" "$mrays"
      [ "$(calc "$ratio > $worst")" = 1 ] && worst=$ratio
    done
  done
done
echo
printf 'highest ratio lab-render/POV-Ray: %.3f (%s)\n' "$worst" \
  "$([ "$(calc "$worst < 1")" = 1 ] && echo "lab-render faster on every run" || echo "POV-Ray faster somewhere")"

last_size=${sizes[${#sizes[@]}-1]}
echo
echo "rays per second per thread in processor time, $last_size (median of $repeats runs):"
printf '%-10s %12s %10s %10s %7s\n' scene rays bvh grid speedup
for scene in "${scenes[@]}"; do
  b=() g=()
  for _ in $(seq 1 "$repeats"); do
    read -r rays seconds < <("$raycount" "$scene" "${last_size%x*}" "${last_size#*x}" bvh)
    b+=("$seconds")
    read -r rays seconds < <("$raycount" "$scene" "${last_size%x*}" "${last_size#*x}" grid)
    g+=("$seconds")
  done
  bs=$(median "${b[@]}")
  gs=$(median "${g[@]}")
  printf '%-10s %12s %9.2fM %9.2fM %7.2f\n' "$(basename "$scene" .sc)" "$rays" "$(calc "$rays / $bs / 1e6")" \
    "$(calc "$rays / $gs / 1e6")" "$(calc "$gs / $bs")"
done

echo
echo "path tracer, room.sc at 256x256 (samples per second, median of $repeats runs):"
printf '%-8s %8s %14s %14s\n' threads samples bvh grid
for threads in 1 "$cores"; do
  samples=128
  [ "$threads" = 1 ] && samples=$path_samples_1
  bvh=() grid=() bvh_rate=() grid_rate=()
  for _ in $(seq 1 "$repeats"); do
    timed bvh "$lab_render" data/scenes/room.sc -o "$work/room-path.png" --type path --size 256x256 \
      --samples "$samples" --threads "$threads"
    bvh_rate+=("$(sed -n 's/.*, \([0-9]*\) samples\/s/\1/p' "$work/last")")
    timed grid "$lab_render" data/scenes/room.sc -o "$work/room-path.png" --type path --size 256x256 \
      --samples "$samples" --threads "$threads" --accel grid
    grid_rate+=("$(sed -n 's/.*, \([0-9]*\) samples\/s/\1/p' "$work/last")")
  done
  printf '%-8s %8s %14.0f %14.0f\n' "$threads" "$samples" "$(median "${bvh_rate[@]}")" "$(median "${grid_rate[@]}")"
done
