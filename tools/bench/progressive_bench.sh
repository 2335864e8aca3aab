#!/usr/bin/env bash
# Costs of the progressive passes and of anti-aliasing, with lab-render:
#  - a path trace in one pass against the same in passes (--time-limit far
#    beyond the render, so every pass runs): same seed and samples, and the
#    script checks the two pictures are the same bytes;
#  - a ray trace with --aa 4 against one ray a pixel at 16 times the pixels
#    (4 x 4 the size): the same number of primary rays;
#  - the first pass alone (one sample a pixel) at 512 x 512: when the
#    Rendering mode first shows the whole picture.
# Each figure is the median of RUNS runs (default 5).
#
#   tools/bench/progressive_bench.sh          BUILD_DIR (default build), SCENE (room), SIZE (256)
set -euo pipefail
cd "$(dirname "$0")/../.."
build_dir=${BUILD_DIR:-build}
scene=data/scenes/${SCENE:-room}.sc
size=${SIZE:-256}
runs=${RUNS:-5}
bin=$build_dir/lab-render
[ -x "$bin" ] || { echo "no lab-render at $bin: build it first" >&2; exit 1; }
out=$(mktemp -d /tmp/lab-progressive-bench.XXXXXX)
trap 'rm -rf "$out"' EXIT

# median_seconds NAME ARGS...: renders RUNS times to $out/NAME.ppm, prints the median wall seconds.
median_seconds() {
  local name=$1 i start end
  shift
  for ((i = 0; i < runs; i++)); do
    start=$(date +%s.%N)
    "$bin" "$scene" -o "$out/$name.ppm" "$@" >/dev/null
    end=$(date +%s.%N)
    awk "BEGIN { print $end - $start }"
  done | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}

echo "machine: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg); $scene, median of $runs"
one=$(median_seconds one --type path --size "${size}x$size" --samples 128 --seed 1)
passes=$(median_seconds passes --type path --size "${size}x$size" --samples 128 --seed 1 --time-limit 1e6)
cmp -s "$out/one.ppm" "$out/passes.ppm" || { echo "passes and one pass differ!" >&2; exit 1; }
printf 'path %sx%s, 128 samples: one pass %.3f s, 12 passes %.3f s (%+.1f %%), same bytes\n' "$size" "$size" \
  "$one" "$passes" "$(awk "BEGIN { print ($passes / $one - 1) * 100 }")"
aa=$(median_seconds aa --size "${size}x$size" --aa 4)
big=$((size * 4))
large=$(median_seconds large --size "${big}x$big")
printf 'ray %sx%s --aa 4: %.3f s; ray %sx%s, one ray a pixel: %.3f s (ratio %.2f)\n' "$size" "$size" "$aa" \
  "$big" "$big" "$large" "$(awk "BEGIN { print $aa / $large }")"
first=$(median_seconds first --type path --size 512x512 --samples 1 --seed 1)
printf 'path 512x512, the first pass (1 sample a pixel, program start included): %.3f s\n' "$first"
