#!/usr/bin/env bash
# Regenerates data/tux.jpg, the picture "Read image" offers first, with the
# generator CMake builds (lab-make-sample-image) in BUILD_DIR (default build).
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
build=${BUILD_DIR:-$repo/build}
[[ $build == /* ]] || build="$repo/$build"
cmake --build "$build" --target lab-make-sample-image -j 4 >/dev/null
"$build/lab-make-sample-image" "$repo/data/tux.jpg"
