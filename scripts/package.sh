#!/usr/bin/env bash
# Builds the Debian package of graphics-lab and lab-render (programs, sample
# data, docs, man pages, desktop entry and icon) into build/, through CPack:
#   scripts/package.sh   ->  build/graphics-lab_VERSION_ARCH.deb
# It configures a tree of its own, build/package/ (no tests; the programs are
# stripped in the package), installing what is missing first as setup.sh does.
# Depends is worked out by dpkg-shlibdeps from the libraries the programs link.
# Install with: sudo apt install ./build/graphics-lab_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
export BUILD_DIR=build/package
export CMAKE_EXTRA_ARGS="${CMAKE_EXTRA_ARGS:-} -DLAB_TESTS=OFF"
QUIET_BUILD=1 scripts/setup.sh graphics-lab lab-render lab-man
echo "==> Packaging (CPack, DEB)"
rm -f build/package/graphics-lab_*.deb
(cd build/package && cpack -G DEB >cpack.log 2>&1) || {
  tail -n 30 build/package/cpack.log
  echo "==> CPack failed; its whole output is in build/package/cpack.log" >&2
  exit 1
}
deb=$(ls build/package/graphics-lab_*.deb)
mv -f "$deb" build/
deb=build/$(basename "$deb")
echo "==> $deb"
dpkg-deb --field "$deb" Package Version Architecture Depends
