#!/usr/bin/env bash
# Peak memory of 10^5 emitting placements of one 4,800-triangle mesh: ray traced, and under the physical tracer,
# whose emitters share the mesh's table of triangle areas.
#
#   tools/bench/emitting_placements.sh
#
# The scene nests five subgraphs of ten translated copies each (a 3 KB file). Each render is 16 x 16, one sample
# a pixel, on 2 threads, timed by /usr/bin/time -v. BUILD_DIR (default build) is where lab-render is built,
# LAB_RENDER another binary to measure.
set -euo pipefail
cd "$(dirname "$0")/../.."
render=${LAB_RENDER:-"$(pwd)/${BUILD_DIR:-build}/lab-render"}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$work" <<'PY'
import math, sys
work = sys.argv[1]
# A ball of 4,800 triangles: 41 rings of 60 segments, one triangle at each pole's quads.
rings, segs = 41, 60
with open(work + "/ball.obj", "w") as out:
    for i in range(rings + 1):
        th = math.pi * i / rings
        for j in range(segs):
            ph = 2 * math.pi * j / segs
            out.write("v %.5f %.5f %.5f\n" % (0.4 * math.sin(th) * math.cos(ph), 0.4 * math.cos(th),
                                                0.4 * math.sin(th) * math.sin(ph)))
    for i in range(rings):
        for j in range(segs):
            a, b = i * segs + j + 1, i * segs + (j + 1) % segs + 1
            c, d = a + segs, b + segs
            if i > 0:
                out.write("f %d %d %d\n" % (a, b, c))
            if i < rings - 1:
                out.write("f %d %d %d\n" % (b, d, c))
lines = ["camera [ eye 5 5 30 focus 5 0 5 angle 50 ]", "mastersubgraph l1 ["]
lines += ["  trans [ translate %d 0 0 object mesh [ file ball.obj emit 1 1 1 ] ]" % i for i in range(10)]
lines.append("]")
for level, axis, step in ((2, 2, 10), (3, 1, 10), (4, 0, 100), (5, 2, 100)):
    lines.append("mastersubgraph l%d [" % level)
    for i in range(10):
        offset = [0, 0, 0]
        offset[axis] = i * step
        lines.append("  trans [ translate %d %d %d subgraph l%d ]" % (offset[0], offset[1], offset[2], level - 1))
    lines.append("]")
lines.append("mastersubgraph root [ trans [ subgraph l5 ] "
             "trans [ translate 0 -1 0 scale 1000 0.1 1000 object cube [ diffuse 0.5 0.5 0.5 ] ] ]")
open(work + "/emitting.sc", "w").write("\n".join(lines) + "\n")
PY

# Mesh paths are read from the working folder.
cd "$work"
printf '%-10s %14s %10s\n' type "peak (KiB)" "wall"
for type in ray physical; do
    samples=()
    [[ $type == physical ]] && samples=(--samples 1)
    /usr/bin/time -v "$render" "$work/emitting.sc" -o "$work/out.png" --type "$type" --size 16x16 --threads 2 \
        "${samples[@]}" >/dev/null 2>"$work/time.txt" || { cat "$work/time.txt" >&2; exit 1; }
    peak=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$work/time.txt")
    wall=$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$work/time.txt")
    printf '%-10s %14s %10s\n' "$type" "$peak" "$wall"
done
