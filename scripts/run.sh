#!/usr/bin/env bash
# Installs what is missing, builds the program and lab-render only (the tests and
# tools are built by scripts/test.sh), and starts the lab from build/ so "../data"
# is the repo's data/.
set -euo pipefail
cd "$(dirname "$0")/.."
QUIET_BUILD=1 scripts/setup.sh graphics-lab lab-render
echo "==> Starting graphics-lab"
cd "${BUILD_DIR:-build}"
exec ./graphics-lab
