#!/usr/bin/env bash
# Fails when a file outside src/platform/sdl and apps/ includes an SDL header.
set -euo pipefail
root=${1:-.}
cd "$root"
hits=$(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](SDL2/)?SDL[A-Za-z0-9_]*\.h[">]' \
  --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.cc' \
  src tests bench tools 2>/dev/null | grep -vE '^src/platform/sdl/|^tests/sdl/' || true)
if [ -n "$hits" ]; then
  echo "SDL is included outside src/platform/sdl and apps/:"
  echo "$hits"
  exit 1
fi
echo "no SDL include outside the back end"
