#!/usr/bin/env bash
# Screenshots a grading report's index.html with headless Chromium (Debian's
# `chromium` package, not needed by the build or the tests), to look at the page
# without a desktop.
#   tools/dev/grade_screenshot.sh REPORT_DIR/index.html OUT.png [WIDTH [HEIGHT]]
set -euo pipefail
page=$(realpath "$1")
out=$(realpath -m "$2")
size="${3:-1280},${4:-1600}"
profile=$(mktemp -d)
trap 'rm -rf "$profile"' EXIT
# A fresh profile and no network: the page is local and nothing else is wanted.
chromium --headless --no-sandbox --disable-gpu --disable-quic --no-first-run --disable-background-networking \
  --disable-component-update --disable-sync --user-data-dir="$profile" --hide-scrollbars \
  --window-size="$size" --screenshot="$out" "file://$page" >/dev/null 2>&1
test -s "$out"
echo "$out"
