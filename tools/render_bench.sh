#!/usr/bin/env bash
# Builds tools/render_bench.cpp against a build folder's libraries and times
# the ray and path tracers on the sample scenes (one core).
#   tools/render_bench.sh [BUILD_DIR] [render_bench options...]
# Example: tools/render_bench.sh build --size 512 --path-size 64 --out /tmp/images
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$repo/build}
shift || true
cmake --build "$build" --target lab_rendering -j 4 >/dev/null
lib() { find "$build" -name "lib$1.a" | head -n 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
c++ -std=c++17 -O2 -Wall -Wextra -I "$repo/src" -o "$work/render_bench" "$repo/tools/render_bench.cpp" \
  "$(lib lab_rendering)" "$(lib lab_scene)" "$(lib lab_shapes)" "$(lib lab_camera)" "$(lib lab_ui)" "$(lib lab_math)" \
  $(fltk-config --use-gl --use-images --ldflags) -lGL -lGLU -lpng -ljpeg -lz -lpthread
# Scene files name their textures relative to a build folder beside data/.
mkdir -p "$work/run"
cd "$work/run"
ln -s "$repo/data" "$work/data"
"$work/render_bench" "$@" "$repo"/data/scenes/*.sc
