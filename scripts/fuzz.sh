#!/usr/bin/env bash
# The short fuzz run of the test command: builds the libFuzzer targets in
# build-fuzz/ with clang and runs each one for FUZZ_SECONDS (default 45) seconds,
# all at once. Seeds come from the sample data, and fuzz/regression/ holds
# every input that once broke a reader. Fails when any target finds a crash,
# leak, timeout or undefined behaviour; the input is left in
# build-fuzz/artifacts/<target>/. Longer runs: FUZZ_SECONDS=3600 scripts/fuzz.sh
# A picture's header may claim up to 67 million pixels that the file does not
# hold; the decoders then fill them in, which takes seconds under the sanitizers
# (18 s of CPU for some) and 40 s on a busy 8-core machine, so the per-input timeout
# that tells a hang from slow work is sized for a loaded 2-core machine.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD
seconds=${FUZZ_SECONDS:-45}
targets=(scene cow mesh image bmp_roundtrip part text gltf)

cmake -S . -B build-fuzz -DLAB_FUZZ=ON -DLAB_TESTS=OFF -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz -j "$(nproc)" --target fuzz_all

out=$repo/build-fuzz
rm -rf "$out/seeds"
python3 fuzz/make_seeds.py data "$out/seeds"

export ASAN_OPTIONS=detect_leaks=1
export LSAN_OPTIONS=suppressions=$repo/tests/sanitizer/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# The targets' scratch files, cleared after the run.
export TMPDIR=$out/tmp
rm -rf "$TMPDIR"
mkdir -p "$TMPDIR"

pids=()
for t in "${targets[@]}"; do
  mkdir -p "$out/corpus/$t" "$out/artifacts/$t"
  extra=()
  [ -d "fuzz/regression/$t" ] && extra+=("fuzz/regression/$t")
  "$out/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=300 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$out/artifacts/$t/" "$out/corpus/$t" "$out/seeds/$t" "${extra[@]}" \
    >"$out/fuzz_$t.log" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  if wait "${pids[$i]}"; then
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$out/fuzz_$t.log" | grep -o '[0-9]*$' || echo '?')
    echo "fuzz_$t: no failure in $runs runs"
  else
    failed=$((failed + 1))
    echo "fuzz_$t FAILED (log: build-fuzz/fuzz_$t.log, input in build-fuzz/artifacts/$t/):"
    grep -E 'ERROR|runtime error|SUMMARY|Test unit written' "$out/fuzz_$t.log" | head -5 || true
  fi
done
rm -rf "$TMPDIR"
echo "fuzz: $((${#targets[@]} - failed)) passed, $failed failed"
[ "$failed" -eq 0 ]
