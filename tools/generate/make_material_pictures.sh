#!/usr/bin/env bash
# The physical tracer's material, sky and lens pictures of docs/physical-tracer.md:
#   tools/generate/make_material_pictures.sh [BUILD_DIR]   (default build)
# writes docs/images/physical-roughness.png (metal and glass at roughness 0,
# 0.1, 0.3 and 0.6), physical-hdr-sky.png (balls under the lab's own HDR sky,
# data/maps/sky.hdr) and physical-depth-of-field.png (a row of balls seen
# through a thin lens focused on the third). SAMPLES (default 1024) a pixel.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
samples=${SAMPLES:-1024}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sky=$(pwd)/data/maps/sky.hdr

{
  echo "camera [ eye 0 1.6 6.2 focus 0 0.75 0 angle 30 ]"
  echo "background [ map $sky strength 1 rotate 140 ]"
  echo "mastersubgraph root ["
  echo "trans [ translate 0 -0.05 0 scale 10 0.1 6 object cube [ diffuse 0.55 0.55 0.55 ] ]"
  # Stripes behind the glass show how much rough glass blurs what is seen through it.
  for i in $(seq -6 6); do
    c=$([ $((i % 2)) -eq 0 ] && echo "0.8 0.75 0.6" || echo "0.1 0.15 0.3")
    echo "trans [ translate $(awk -v i="$i" 'BEGIN { print i * 0.3 }') 1 -1.4 scale 0.3 2 0.1 object cube [ diffuse $c ] ]"
  done
  x=-1.8
  for r in 0 0.1 0.3 0.6; do
    echo "trans [ translate $x 1.35 0 scale 0.8 0.8 0.8 object sphere [ reflect 0.95 0.75 0.5 roughness $r ] ]"
    echo "trans [ translate $x 0.4 0.4 scale 0.8 0.8 0.8 object sphere [ transparent 0.95 0.95 0.95 ior 1.5 roughness $r ] ]"
    x=$(awk -v x="$x" 'BEGIN { print x + 1.2 }')
  done
  echo "]"
} >"$work/roughness.sc"

cat >"$work/sky.sc" <<SCENE
camera [ eye 0 0.9 4 focus 0 0.5 0 angle 36 ]
background [ map $sky strength 1 rotate 150 ]
mastersubgraph root [
trans [ translate 0 -0.05 0 scale 5 0.1 3 object cube [ diffuse 0.5 0.5 0.5 ] ]
trans [ translate -1.05 0.5 0 object sphere [ reflect 0.95 0.95 0.95 roughness 0.15 ] ]
trans [ translate 0 0.5 0.3 object sphere [ transparent 0.95 0.95 0.95 ior 1.5 ] ]
trans [ translate 1.05 0.5 0 object sphere [ diffuse 0.7 0.3 0.2 ] ]
]
SCENE

cat >"$work/lens.sc" <<SCENE
camera [ eye 0 1.1 2.5 focus 0 0.5 -5 angle 30 aperture 0.12 ]
background [ map $sky strength 1 rotate 100 ]
mastersubgraph root [
trans [ translate 0 -0.05 -5 scale 10 0.1 20 object cube [ diffuse 0.55 0.55 0.55 ] ]
trans [ translate -1.5 0.5 -1 object sphere [ diffuse 0.8 0.2 0.2 ] ]
trans [ translate 1.3 0.5 -3 object sphere [ reflect 0.9 0.9 0.9 roughness 0.2 ] ]
trans [ translate 0 0.5 -5 object sphere [ diffuse 0.85 0.85 0.85 ] ]
trans [ translate -1.4 0.5 -7.5 object sphere [ diffuse 0.2 0.3 0.8 ] ]
trans [ translate 1.6 0.5 -10 object sphere [ diffuse 0.8 0.6 0.1 ] ]
]
SCENE

render() {  # render SCENE OUT SIZE
  "$build/lab-render" "$1" -o "$2" --type physical --size "$3" --samples "$samples" --max-depth 12
}
render "$work/roughness.sc" docs/images/physical-roughness.png 480x240
render "$work/sky.sc" docs/images/physical-hdr-sky.png 320x200
render "$work/lens.sc" docs/images/physical-depth-of-field.png 320x200
