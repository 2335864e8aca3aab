#!/usr/bin/env bash
# Checks that a ray-traced mesh has POV-Ray's silhouette: rock70k.ply (from
# tools/generate/make_meshes.py --bench) alone, flat white on black, seen from three
# directions (silhouette-N.sc from tools/bench/make_mesh_scenes.py), rendered by
# lab-render's ray tracer and by POV-Ray 3.7 through lab-sc2pov, both without
# anti-aliasing. tools/bench/mask_compare.py thresholds each picture to a mask
# and counts the pixels where the masks differ, leaving out a band of BAND
# pixels (default 2) along either mask's edges.
#
#   tools/bench/mesh_silhouette.sh [SIZE]   default 512x512
#
# POV-Ray is a benchmark tool here, not a test dependency. BUILD_DIR (default
# build) is where lab-render is built.
set -euo pipefail
band=${BAND:-2}
source "$(dirname "$0")/mesh_bench_setup.sh" "${1:-512x512}" lab-silhouette

for scene in "$work"/silhouette-*.sc; do
  name=$(basename "$scene" .sc)
  (cd "$work" && "$lab_render" "$name.sc" -o "$name-lab.ppm" --type ray --size "${w}x${h}" >/dev/null)
  (cd "$work" && "$sc2pov" "$name.sc" "$w" "$h" >"$name.pov")
  (cd "$work" && povray -D -V -GA -A +FP +W"$w" +H"$h" +I"$name.pov" +O"$name-pov.ppm" >/dev/null 2>&1)
  echo "$name (${w}x${h}): $(python3 tools/bench/mask_compare.py "$work/$name-lab.ppm" "$work/$name-pov.ppm" "$band")"
  if [ -n "${KEEP:-}" ]; then mkdir -p "$KEEP" && cp "$work/$name"-*.ppm "$KEEP/"; fi
done

