#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (unit, GL, end-to-end)
# under a private Xvfb, so it needs no display of its own.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/check-format.sh

# The tidiness checks take minutes of CPU but no display: they run beside the tests,
# and their findings come at the end.
tidy_log=$(mktemp)
scripts/check-tidy.sh >"$tidy_log" 2>&1 &
tidy_pid=$!

# GL tests share one private X server; end-to-end tests start their own.
source scripts/xvfb.sh
start_xvfb
trap 'stop_xvfb; kill "$tidy_pid" 2>/dev/null || true; rm -f "$tidy_log"' EXIT

cd build
ctest --output-on-failure -j "$(nproc)" --timeout 300
cd ..

# Second pass: the same suite under AddressSanitizer and UndefinedBehaviorSanitizer.
scripts/sanitize.sh

# Third: a short fuzz run of every file reader (longer runs: see docs/developing.md).
scripts/fuzz.sh

tidy_status=0
wait "$tidy_pid" || tidy_status=$?
cat "$tidy_log"
exit "$tidy_status"
