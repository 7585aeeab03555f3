#!/usr/bin/env bash
# Static analysis of the game's sources: fails on any warning cppcheck is sure about.
set -euo pipefail
root=${1:-.}
cd "$root"
if ! command -v cppcheck >/dev/null 2>&1; then
  echo "cppcheck is missing (scripts/packages.txt installs it)" >&2
  exit 1
fi
jobs=$(nproc 2>/dev/null || echo 2)
# Only errors and warnings fail the check; style notes are left to the reviewer.
report=$(cppcheck --quiet -j "$jobs" --std=c++17 --language=c++ \
  --enable=warning,portability --inline-suppr \
  --suppress=missingIncludeSystem --suppress=unmatchedSuppression \
  --template='{severity}: {file}:{line}: {message} [{id}]' \
  -I src src apps tools 2>&1 || true)
found=$(printf '%s\n' "$report" | grep -E '^(error|warning|portability): ' || true)
if [ -n "$found" ]; then
  printf '%s\n' "$found"
  exit 1
fi
echo "cppcheck: no errors or warnings"
