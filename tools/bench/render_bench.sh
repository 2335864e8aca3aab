#!/usr/bin/env bash
# Times the ray and path tracers on the sample scenes (one core) with
# lab-render-bench, built by CMake in a build folder.
#   tools/bench/render_bench.sh [BUILD_DIR] [render_bench options...]
# Example: tools/bench/render_bench.sh build --size 512 --path-size 64 --out /tmp/images
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$repo/build}
shift || true
[[ $build == /* ]] || build="$PWD/$build"
cmake --build "$build" --target lab-render-bench -j 4 >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Scene files name their textures relative to a build folder beside data/.
mkdir -p "$work/run"
cd "$work/run"
ln -s "$repo/data" "$work/data"
"$build/lab-render-bench" "$@" "$repo"/data/scenes/*.sc
