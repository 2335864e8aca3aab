#!/usr/bin/env bash
# The installed programs: `cmake --install` into a scratch prefix puts every
# file in its place; lab-render run from an unrelated folder renders the
# installed sample scenes exactly as from build/ (the cow mesh and the
# textures found beside the program), and again after the whole tree is moved;
# both programs answer --version without a display; the man page formats.
#   test_install.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

cmake --install "$build" --prefix "$scratch/usr" >/dev/null
usr=$scratch/usr
for f in bin/graphics-lab bin/lab-render share/graphics-lab/data/cow.raw share/graphics-lab/data/tux.jpg \
  share/graphics-lab/data/scenes/quillon.sc share/graphics-lab/data/scenes/textures/ \
  share/man/man1/lab-render.1.gz share/man/man1/graphics-lab.1.gz share/applications/graphics-lab.desktop \
  share/icons/hicolor/scalable/apps/graphics-lab.svg share/icons/hicolor/48x48/apps/graphics-lab.png \
  share/doc/graphics-lab/README.md; do
  [ -e "$usr/$f" ] || fail "not installed: $f"
done
[ ! -e "$usr/share/graphics-lab/data/desktop" ] || fail "the desktop files were installed as sample data"

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ -n "$version" ] || fail "no project version in the cache"
for program in graphics-lab lab-render; do
  got=$(env -u DISPLAY "$usr/bin/$program" --version)
  [ "$got" = "$program $version" ] || fail "$program --version said '$got', not '$program $version'"
done
MANPAGER=cat MANWIDTH=80 man -l "$usr/share/man/man1/lab-render.1.gz" 2>/dev/null | grep -q -- '--max-depth' ||
  fail "the lab-render man page does not list its options"

# References from build/, where "../data" is the repo's data.
(cd "$build" && ./lab-render ../data/scenes/cow.sc --type scanline --size 96x64 -o "$scratch/cow-build.png" &&
  ./lab-render ../data/scenes/textures.sc --size 96x64 -o "$scratch/textures-build.png") >/dev/null
# A folder with no data folder beside it, as a user's would be.
away=$scratch/home/work
mkdir -p "$away"
render_installed() { # PREFIX NAME: renders both scenes from $away with PREFIX's programs
  (cd "$away" && env -u DISPLAY "$1/bin/lab-render" "$1/share/graphics-lab/data/scenes/cow.sc" --type scanline \
    --size 96x64 -o "cow-$2.png" && env -u DISPLAY "$1/bin/lab-render" \
    "$1/share/graphics-lab/data/scenes/textures.sc" --size 96x64 -o "textures-$2.png") >/dev/null
}
render_installed "$usr" installed
cmp -s "$scratch/cow-build.png" "$away/cow-installed.png" || fail "installed: the cow scene differs from build/'s"
cmp -s "$scratch/textures-build.png" "$away/textures-installed.png" ||
  fail "installed: the textured scene differs from build/'s"

# Moved as a whole, as an extracted package would be.
mv "$usr" "$scratch/moved"
render_installed "$scratch/moved" moved
cmp -s "$scratch/cow-build.png" "$away/cow-moved.png" || fail "moved: the cow scene differs from build/'s"
cmp -s "$scratch/textures-build.png" "$away/textures-moved.png" || fail "moved: the textured scene differs"
# Without its mesh file the cow scene looks otherwise, so the comparisons above can tell.
rm "$scratch/moved/share/graphics-lab/data/cow.raw"
render_installed "$scratch/moved" no-cow
cmp -s "$scratch/cow-build.png" "$away/cow-no-cow.png" && fail "the cow scene looks the same without its mesh"
echo "PASS"
