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
cppcheck --quiet --error-exitcode=1 -j "$jobs" --std=c++17 --language=c++ \
  --enable=warning,portability --inline-suppr \
  --suppress=missingIncludeSystem --suppress=unmatchedSuppression \
  -I src src apps tools
