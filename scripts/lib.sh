# Shared by scripts/test, scripts/play and scripts/bench: install missing packages, configure, build.
# Sourced, not run.

ZEMBRILO_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# zembrilo_install_packages [list file] (default: scripts/packages.txt)
zembrilo_install_packages() {
  local wanted missing=() list=${1:-$ZEMBRILO_ROOT/scripts/packages.txt}
  wanted=$(grep -vE '^[[:space:]]*(#|$)' "$list")
  for p in $wanted; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "installing: ${missing[*]}"
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then sudo="sudo"; else
      echo "missing packages and no root rights: ${missing[*]}" >&2; return 1
    fi
  fi
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -q
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# zembrilo_build <build dir> [extra cmake options...]
zembrilo_build() {
  local dir=$1; shift
  local jobs
  jobs=${ZEMBRILO_JOBS:-$(nproc 2>/dev/null || echo 2)}
  cmake -S "$ZEMBRILO_ROOT" -B "$dir" -G Ninja "$@"
  cmake --build "$dir" -j "$jobs"
}

# npm for the browser test, from Debian, when the node in use brings none.
zembrilo_install_npm() {
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends npm
}
