#!/usr/bin/env bash
# Installs the Debian packages the lab needs (only those missing) and builds it in build/.
#   scripts/setup.sh [TARGET...]   builds only the targets named (default: everything,
#                                  tests and tools included, as scripts/test.sh needs)
# QUIET_BUILD=1 keeps the compiler's lines in build/build.log, shown only when the build fails.
# Each step says how long it took; ccache, when installed, caches the compiler's work.
set -euo pipefail
cd "$(dirname "$0")/.."

step_start=$EPOCHREALTIME
# Prints "STEP took N s" for the step since the last call.
step_done() {
  local now=$EPOCHREALTIME
  awk -v step="$1" -v from="$step_start" -v to="$now" 'BEGIN { printf "    %s took %.1f s\n", step, to - from }'
  step_start=$now
}

packages=(g++ make cmake pkg-config libfltk1.3-dev libgl1-mesa-dev libglu1-mesa-dev libgl1-mesa-dri
          libegl-dev libegl-mesa0 libpng-dev libjpeg-dev zlib1g-dev libgtest-dev xvfb xauth xfonts-base xdotool
          libx11-dev x11-utils imagemagick libtinygltf-dev clang clang-format clang-tidy cppcheck parallel
          help2man dpkg-dev file)
# One query for all: dpkg-query per package costs a second or more in all.
declare -A installed=()
while read -r name state; do
  [ "$state" = "installed" ] && installed[${name%%:*}]=1
done < <(dpkg-query -W -f='${Package} ${db:Status-Status}\n' "${packages[@]}" 2>/dev/null || true)
missing=()
for p in "${packages[@]}"; do
  [ -n "${installed[$p]:-}" ] || missing+=("$p")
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
step_done "installing"

build_dir=${BUILD_DIR:-build}
launcher=()
if command -v ccache >/dev/null && [[ "${CMAKE_EXTRA_ARGS:-}" != *COMPILER_LAUNCHER* ]]; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
echo "==> Configuring $build_dir/ (CMake${launcher:+, with ccache})"
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" ${CMAKE_EXTRA_ARGS:-} >/dev/null
step_done "configuring"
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
step_done "building"
