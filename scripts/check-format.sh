#!/usr/bin/env bash
# Fails when a tracked C++ source is not formatted as .clang-format says; changes nothing.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h')
[ ${#files[@]} -eq 0 ] && exit 0
if ! clang-format --dry-run --Werror "${files[@]}" 2>/tmp/lab-format.$$; then
  echo "Formatting differs from .clang-format in:"
  grep -o '^[^:]*:' /tmp/lab-format.$$ | sort -u | sed 's/:$//; s/^/  /'
  echo "Run: clang-format -i <files>"
  rm -f /tmp/lab-format.$$
  exit 1
fi
rm -f /tmp/lab-format.$$
echo "format: ${#files[@]} files clean"
