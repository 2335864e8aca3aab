#!/usr/bin/env bash
# The second test pass: the whole suite built with AddressSanitizer and
# UndefinedBehaviorSanitizer in build-asan/. Expects DISPLAY (scripts/test.sh sets it).
# Tests labelled "slow" are skipped here; they run in the first pass.
set -euo pipefail
cd "$(dirname "$0")/.."
# Debug keeps the assertions; -O1 (as the sanitizers' authors advise) makes the renders in
# the end-to-end tests several times faster than -O0 and leaves the checks in place. At -O1
# the instrumentation makes GCC report maybe-uninitialized inside the standard <regex>;
# the release build keeps that warning.
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1 -Wno-maybe-uninitialized" \
  -DLAB_SANITIZE=ON >/dev/null
cmake --build build-asan -j "$(nproc)"
# intercept_tls_get_addr=0: this runtime takes a thread-local block of a loaded library
# (the GL driver's) that malloc happened to place 16 bytes into a page for an old glibc
# layout, reads the allocator's chunk header before it as that block's bounds, and the
# leak checker then crashes scanning them at exit ("Tracer caught signal 11"). Those
# blocks are ordinary heap blocks reachable from the thread, so leaks are still found.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:halt_on_error=1:intercept_tls_get_addr=0
export LSAN_OPTIONS=suppressions=$PWD/tests/sanitizer/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cd build-asan
echo "Sanitizer pass (skipping tests labelled slow: $(ctest -N -L slow | grep -c 'Test *#' || true))"
ctest --output-on-failure -j "$(nproc)" --timeout 600 -LE slow
