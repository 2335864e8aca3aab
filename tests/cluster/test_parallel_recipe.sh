#!/usr/bin/env bash
# The GNU parallel recipe on this machine: four local jobs render four bands,
# a line as each finishes, and the merged picture has the bytes of a single lab-render run, for a ray
# trace (with textures) and for a seeded path trace. Runs from build/, as the
# scenes' texture paths expect.
set -euo pipefail
lab_render=$(realpath "$1")
root=$(cd "$(dirname "$0")/../.." && pwd)
recipe=$root/tools/cluster/render-parallel.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
command -v parallel >/dev/null || { echo "FAIL: GNU parallel is missing (scripts/setup.sh installs it)"; exit 1; }

failed=0
check() {  # NAME SCENE OUT lab-render options...
  local name=$1 scene=$2 out=$3
  shift 3
  LAB_RENDER=$lab_render "$recipe" -j 4 "$scene" "$work/merged-$out" 4 --threads 1 "$@" >"$work/$name.log" 2>&1 ||
    { echo "FAIL: $name: the recipe failed"; cat "$work/$name.log"; failed=1; return; }
  "$lab_render" "$scene" -o "$work/single-$out" "$@" >/dev/null
  if [ "$(grep -c ": band [0-3]/4 of " "$work/$name.log")" != 4 ]; then
    echo "FAIL: $name: not four bands"; cat "$work/$name.log"; failed=1
  elif [ "$(grep -x "[0-9] of 4 bands done" "$work/$name.log" | tr '\n' ' ')" != \
         "1 of 4 bands done 2 of 4 bands done 3 of 4 bands done 4 of 4 bands done " ]; then
    echo "FAIL: $name: no line as each band finished"; cat "$work/$name.log"; failed=1
  elif ! cmp "$work/merged-$out" "$work/single-$out"; then
    echo "FAIL: $name: the merged picture differs from a single run"; failed=1
  else
    echo "ok: $name"
  fi
}

check ray "$root/data/scenes/glass.sc" glass.png --size 160x120
check path "$root/data/scenes/room.sc" room.ppm --type path --size 96x70 --samples 8 --seed 11
# Without LAB_RENDER the recipe runs the lab-render of its repository's build/,
# and says what to do when there is none (PATH holds no lab-render here).
repo=$work/repo
mkdir -p "$repo/tools/cluster" "$repo/build"
cp "$recipe" "$repo/tools/cluster/"
ln -s "$lab_render" "$repo/build/lab-render"
if ! env -u LAB_RENDER PATH="$(dirname "$(command -v parallel)"):/usr/bin:/bin" \
    "$repo/tools/cluster/render-parallel.sh" -j 2 "$root/data/scenes/glass.sc" "$work/built.png" 2 \
    --size 40x30 >"$work/built.log" 2>&1 || ! grep -q "with $repo/build/lab-render" "$work/built.log"; then
  echo "FAIL: the recipe did not run build/lab-render"; cat "$work/built.log"; failed=1
fi
rm "$repo/build/lab-render"
if env -u LAB_RENDER PATH=/usr/bin:/bin "$repo/tools/cluster/render-parallel.sh" "$root/data/scenes/glass.sc" \
    "$work/none.png" 2 >"$work/none.log" 2>&1 || ! grep -q "set LAB_RENDER=" "$work/none.log"; then
  echo "FAIL: no lab-render: not refused with a message"; cat "$work/none.log"; failed=1
fi
# The parts' folder goes once the picture is merged.
if [ -n "$(find "$work" -name '*.parts.*')" ]; then echo "FAIL: parts left behind"; failed=1; fi
exit $failed
