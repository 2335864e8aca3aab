#!/usr/bin/env bash
# lab-render --check: every file loaded, "ok" or the error where editors can jump to it,
# exit 1 when any failed; no window and no picture.
source "$(dirname "$0")/lib.sh"
RENDER="$(dirname "$1")/lab-render"
SCRATCH=$(mktemp -d /tmp/lab-e2e.XXXXXX)
trap 'rm -rf "$SCRATCH"' EXIT
good="$REPO_DIR/data/scenes/quillon.sc"
bad="$SCRATCH/bad.sc"
printf 'camera [ eye 0 0 5 ]\nmastersubgraph root [\n  trans [ object sphere [ difuse 1 0 0 ] ] ]\n' >"$bad"

"$RENDER" --check "$good" >"$SCRATCH/out" 2>"$SCRATCH/err" || fail "a good scene failed the check: $(cat "$SCRATCH/err")"
[ "$(cat "$SCRATCH/out")" = "$good: ok" ] || fail "unexpected output: $(cat "$SCRATCH/out")"

status=0
"$RENDER" --check "$good" "$bad" "$SCRATCH" >"$SCRATCH/out" 2>"$SCRATCH/err" || status=$?
[ $status = 1 ] || fail "exit status $status, not 1, with a bad file"
[ "$(cat "$SCRATCH/out")" = "$good: ok" ] || fail "unexpected output: $(cat "$SCRATCH/out")"
[ "$(cat "$SCRATCH/err")" = "$bad:3:27: Unrecognized token in object block: \"difuse\"
$SCRATCH: is a folder, not a scene file" ] || fail "unexpected errors: $(cat "$SCRATCH/err")"
[ -z "$(find "$SCRATCH" -name '*.png')" ] || fail "a check wrote a picture"
e2e_pass
