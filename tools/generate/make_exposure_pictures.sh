#!/usr/bin/env bash
# The physical tracer's room under three exposures and both views, for
# docs/physical-tracer.md: docs/images/exposure-room-VIEW-evN.png, and for
# each the share of pixels with a channel at 255 and of pure white ones.
#   tools/generate/make_exposure_pictures.sh [LAB_RENDER]   (default build/lab-render)
# Needs ImageMagick (scripts/setup.sh installs it).
set -euo pipefail
cd "$(dirname "$0")/../.."
lab_render=$(realpath "${1:-build/lab-render}")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
size=320x240
samples=256
# lab-render runs from build/, where the scene's "../data/..." names lead.
cd build
for view in standard filmic; do
  for ev in 0 -1 -2; do
    name=exposure-room-$view-ev${ev#-}
    "$lab_render" ../data/scenes/room.sc --type physical --size $size --samples $samples \
      --exposure "$ev" --view $view -o "$scratch/$name.ppm" >/dev/null
    convert "$scratch/$name.ppm" "../docs/images/$name.png"
    # One "r g b" line a pixel, then the shares.
    convert "$scratch/$name.ppm" -depth 8 txt:- | sed -n 's/.*(\([0-9]*\),\([0-9]*\),\([0-9]*\)).*/\1 \2 \3/p' |
      awk -v n="$name" '{ t++; if ($1 == 255 || $2 == 255 || $3 == 255) c++; if ($1 == 255 && $2 == 255 && $3 == 255) w++ }
        END { printf "%-32s %5.1f %% clipped channel, %5.1f %% white\n", n, 100 * c / t, 100 * w / t }'
  done
done
