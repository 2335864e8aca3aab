#!/usr/bin/env bash
# Before and after: two builds of the tracers side by side on the benchmark
# scenes, runs taken in turn so load from other work falls on both alike.
#
#   tools/bench/compare_builds.sh OLD_DIR NEW_DIR [SIZE]   default size 2048x2048
#
# OLD_DIR and NEW_DIR each hold a lab-raycount and a lab-render (e.g. a copy of
# build/ made before a change). Prints the rays per second per thread in
# processor time (lab-raycount, the default hierarchy) for each, and checks
# that both builds write byte-identical images of every scene. REPEATS
# (default 3) runs each; figures are medians.
set -euo pipefail
cd "$(dirname "$0")/../.."
old=$(cd "$1" && pwd)
new=$(cd "$2" && pwd)
size=${3:-2048x2048}
repeats=${REPEATS:-3}
w=${size%x*}
h=${size#*x}

work=$(mktemp -d /tmp/lab-compare.XXXXXX)
trap 'rm -rf "$work"' EXIT
python3 tools/bench/make_bench_scenes.py "$work"
scenes=("$work/shapes.sc" "$work/city.sc" "$work/field.sc")
for s in hierarchy lights mirror room; do scenes+=("data/scenes/$s.sc"); done

median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
calc() { awk "BEGIN { print ($1) }"; }

echo "load average $(cut -d' ' -f1-3 /proc/loadavg); rays per second per thread in processor time, $size, median of $repeats"
printf '%-10s %12s %10s %10s %7s  %s\n' scene rays before after speedup image
for scene in "${scenes[@]}"; do
  b=() a=()
  for _ in $(seq 1 "$repeats"); do
    read -r rays seconds < <("$old/lab-raycount" "$scene" "$w" "$h")
    b+=("$seconds")
    read -r rays seconds < <("$new/lab-raycount" "$scene" "$w" "$h")
    a+=("$seconds")
  done
  "$old/lab-render" "$scene" -o "$work/old.png" --size "$size" >/dev/null
  "$new/lab-render" "$scene" -o "$work/new.png" --size "$size" >/dev/null
  same=$(cmp -s "$work/old.png" "$work/new.png" && echo identical || echo DIFFERENT)
  bs=$(median "${b[@]}")
  as=$(median "${a[@]}")
  printf '%-10s %12s %9.2fM %9.2fM %7.2f  %s\n' "$(basename "$scene" .sc)" "$rays" "$(calc "$rays / $bs / 1e6")" \
    "$(calc "$rays / $as / 1e6")" "$(calc "$bs / $as")" "$same"
done
