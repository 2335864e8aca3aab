#!/usr/bin/env bash
# Installs the Debian packages the lab needs (only those missing) and builds it in build/.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(g++ make cmake pkg-config libfltk1.3-dev libgl1-mesa-dev libglu1-mesa-dev libgl1-mesa-dri
          libegl-dev libegl-mesa0 libpng-dev libjpeg-dev zlib1g-dev libgtest-dev xvfb xauth xfonts-base xdotool
          libx11-dev x11-utils imagemagick clang clang-format clang-tidy cppcheck parallel)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

build_dir=${BUILD_DIR:-build}
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo ${CMAKE_EXTRA_ARGS:-} >/dev/null
cmake --build "$build_dir" -j "$(nproc)"
