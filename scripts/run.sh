#!/usr/bin/env bash
# Installs what is missing, builds, and starts the lab from build/ so "../data" is the repo's data/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cd build
exec ./graphics-lab
