#!/usr/bin/env bash
# Renders one picture as N bands run by GNU parallel, on this machine or on
# several (--sshlogin), and merges the bands into OUT.
#
#   render-parallel.sh [-j JOBS] [-S SSHLOGIN]... SCENE OUT N [lab-render options]
#
# -j JOBS      bands rendered at once on each host (default: one per core)
# -S SSHLOGIN  a host for GNU parallel's --sshlogin, e.g. -S 8/lab2 -S :
#              (":" is this machine). Remote hosts need lab-render, the scene
#              and this folder at the same paths (a shared home or NFS).
# LAB_RENDER   the lab-render to run (default: the repository's build/lab-render,
#              else lab-render on the PATH)
#
# A line is printed as each band finishes: "3 of 8 bands done".
set -euo pipefail

usage() {
  sed -n '2,14s/^# \{0,1\}//p' "$0" >&2
  exit 2
}

built=$(cd "$(dirname "$0")/../.." && pwd)/build/lab-render
if [ -n "${LAB_RENDER:-}" ]; then
  lab_render=$LAB_RENDER
elif [ -x "$built" ]; then
  lab_render=$built
elif command -v lab-render >/dev/null; then
  lab_render=lab-render
else
  echo "render-parallel.sh: no lab-render: not built at $built nor on the PATH." >&2
  echo "Build it (cmake --build build --target lab-render) or set LAB_RENDER=/path/to/lab-render." >&2
  exit 2
fi
parallel_args=()
while getopts "j:S:h" opt; do
  case $opt in
    j) parallel_args+=(--jobs "$OPTARG") ;;
    S) parallel_args+=(--sshlogin "$OPTARG") ;;
    *) usage ;;
  esac
done
shift $((OPTIND - 1))
[ $# -ge 3 ] || usage
scene=$1 out=$2 bands=$3
shift 3
case $bands in '' | *[!0-9]*) usage ;; esac

# The parts live beside the output until the merge has written it.
parts=$(mktemp -d "$(dirname "$out")/.$(basename "$out").parts.XXXXXX")
trap 'rm -rf "$parts"' EXIT

# -q passes every word to lab-render as it is; --halt stops the other bands
# as soon as one fails, since the picture cannot be merged without it. Each
# band's summary line ("PART: band K/N of ...") arrives as it finishes.
echo "Rendering $scene as $bands bands with $lab_render"
done_bands=0
parallel -q --halt now,fail=1 --workdir . "${parallel_args[@]}" \
  "$lab_render" "$scene" -o "$parts/part-{}.ppm" --tile "{}/$bands" "$@" ::: $(seq 0 $((bands - 1))) |
  while IFS= read -r line; do
    printf '%s\n' "$line"
    case $line in
      *": band "*"/$bands of "*)
        done_bands=$((done_bands + 1))
        echo "$done_bands of $bands bands done"
        ;;
    esac
  done
"$lab_render" merge "$parts"/part-*.ppm -o "$out"
