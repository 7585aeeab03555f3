#!/usr/bin/env bash
# The layout of every C++ source follows .clang-format; names the files that differ.
set -euo pipefail
root=${1:-.}
cd "$root"
if ! command -v clang-format >/dev/null 2>&1; then
  echo "clang-format is missing (scripts/packages.txt installs it)" >&2
  exit 1
fi
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
else
  mapfile -t files < <(find src apps tools tests bench fuzz -name '*.cpp' -o -name '*.h' | sort)
fi
if [ ${#files[@]} -eq 0 ]; then
  echo "no C++ sources found under $root" >&2
  exit 1
fi
report=$(printf '%s\0' "${files[@]}" | xargs -0 -n 50 clang-format --dry-run --Werror 2>&1 || true)
bad=$(printf '%s\n' "$report" | grep -oE '^[^:]+:[0-9]+:[0-9]+: error' | cut -d: -f1 | sort -u || true)
if [ -n "$bad" ]; then
  echo "not formatted (run clang-format -i on them):"
  printf '  %s\n' $bad
  exit 1
fi
echo "clang-format: ${#files[@]} files formatted"
