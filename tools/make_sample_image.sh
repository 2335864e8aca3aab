#!/usr/bin/env bash
# Regenerates data/tux.jpg, the picture "Read image" offers first.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
c++ -std=c++17 -O2 -Wall -Wextra -o "$work/make_sample_image" "$repo/tools/make_sample_image.cpp" -ljpeg
"$work/make_sample_image" "$repo/data/tux.jpg"
