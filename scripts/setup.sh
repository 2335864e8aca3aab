#!/usr/bin/env bash
# Installs the Debian packages the lab needs (only those missing) and builds it in build/.
#   scripts/setup.sh [TARGET...]   builds only the targets named (default: everything,
#                                  tests and tools included, as scripts/test.sh needs)
# QUIET_BUILD=1 keeps the compiler's lines in build/build.log, shown only when the build fails.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(g++ make cmake pkg-config libfltk1.3-dev libgl1-mesa-dev libglu1-mesa-dev libgl1-mesa-dri
          libegl-dev libegl-mesa0 libpng-dev libjpeg-dev zlib1g-dev libgtest-dev xvfb xauth xfonts-base xdotool
          libx11-dev x11-utils imagemagick libtinygltf-dev clang clang-format clang-tidy cppcheck parallel)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "==> Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
else
  echo "==> Installing: nothing, every package is there"
fi

build_dir=${BUILD_DIR:-build}
echo "==> Configuring $build_dir/ (CMake)"
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo ${CMAKE_EXTRA_ARGS:-} >/dev/null
targets=()
[ $# -gt 0 ] && targets=(--target "$@")
echo "==> Building ${*:-everything} on $(nproc) cores"
if [ "${QUIET_BUILD:-0}" = 1 ]; then
  log=$build_dir/build.log
  if ! cmake --build "$build_dir" -j "$(nproc)" "${targets[@]}" >"$log" 2>&1; then
    tail -n 40 "$log"
    echo "==> The build failed; its whole output is in $log" >&2
    exit 1
  fi
else
  cmake --build "$build_dir" -j "$(nproc)" "${targets[@]}"
fi
