#!/usr/bin/env bash
# Installs what is missing, builds the program and lab-render only (the tests and
# tools are built by scripts/test.sh), and starts the lab from build/ so "../data"
# is the repo's data/. Each step says how long it took (setup.sh), so a slow start
# shows whether installing, configuring or compiling took the time; ccache, when
# installed, makes a rebuild from a fresh clone cheap.
set -euo pipefail
cd "$(dirname "$0")/.."
start=$EPOCHREALTIME
QUIET_BUILD=1 scripts/setup.sh graphics-lab lab-render
awk -v from="$start" -v to="$EPOCHREALTIME" \
  'BEGIN { printf "==> Starting graphics-lab, %.1f s after run.sh began\n", to - from }'
cd "${BUILD_DIR:-build}"
exec ./graphics-lab
