#!/usr/bin/env bash
# Fails when the project's own sources (src/) break a .clang-tidy rule or a cppcheck warning; changes nothing.
# Uses the compile commands of the build folder (BUILD_DIR, default build/), configuring it first if needed.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${BUILD_DIR:-build}
db="$build_dir/compile_commands.json"

mapfile -t files < <(git ls-files 'src/*.cpp')
[ ${#files[@]} -eq 0 ] && exit 0

# A source added since the last configure is not in the database yet.
in_db() { [ -f "$db" ] && grep -qF "\"$PWD/$1\"" "$db"; }
for f in "${files[@]}"; do
  if ! in_db "$f"; then
    cmake -S . -B "$build_dir" -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
    break
  fi
done

out=$(mktemp)
trap 'rm -f "$out"' EXIT
status=0

printf '%s\n' "${files[@]}" | xargs -P "$(nproc)" -n 4 clang-tidy -p "$build_dir" --quiet >"$out" 2>&1 || status=1
# A header reached from several sources reports the same finding each time.
findings=$(grep -E '^[^ ]+:[0-9]+:[0-9]+: (warning|error):' "$out" | sed "s|^$PWD/||" | sort -u || true)
if [ $status -ne 0 ] || [ -n "$findings" ]; then
  echo "clang-tidy findings:"
  if [ -n "$findings" ]; then echo "$findings" | sed 's/^/  /'; else sed 's/^/  /' "$out"; fi
  status=1
else
  echo "tidy: ${#files[@]} sources clean"
fi

# cppcheck's warning classes; its style class mostly disagrees with deliberate choices
# (hand-written loops in the tracers, GUI-builder arrays).
if ! cppcheck --enable=warning,performance,portability --std=c++17 --language=c++ -I src -j "$(nproc)" \
    --inline-suppr --quiet --error-exitcode=1 --suppress=missingIncludeSystem --suppress=unmatchedSuppression \
    --template='{file}:{line}: {severity} [{id}] {message}' "${files[@]}" >"$out" 2>&1; then
  echo "cppcheck findings:"
  sed 's/^/  /' "$out"
  status=1
else
  echo "cppcheck: ${#files[@]} sources clean"
fi
exit $status
