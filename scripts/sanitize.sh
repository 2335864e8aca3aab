#!/usr/bin/env bash
# The second test pass: the whole suite built with AddressSanitizer and
# UndefinedBehaviorSanitizer in build-asan/. Expects DISPLAY (scripts/test.sh sets it).
# Tests labelled "slow" are skipped here; they run in the first pass.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DLAB_SANITIZE=ON >/dev/null
cmake --build build-asan -j "$(nproc)"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/tests/sanitizer/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cd build-asan
echo "Sanitizer pass (skipping tests labelled slow: $(ctest -N -L slow | grep -c 'Test *#' || true))"
ctest --output-on-failure -j "$(nproc)" --timeout 600 -LE slow
