#!/usr/bin/env bash
# The memory benchmark of a whole desktop session, and the game thread's time per frame.
#
#   bench/session_memory.sh [--game BIN] [--assets DIR] [--keep DIR] [--paced SECONDS]
#
# Plays one scripted session of the desktop game on the software renderer under a virtual
# display: the loading screen, the world map with the shop and the daily gift opened and closed,
# then level 20 with its start dialog, a swap and the three boosters, and back to the map through
# the pause bar. It prints the peak resident
# memory (and the part of it that is the GL stack, which the goal leaves out), the peak of the
# texture bytes, the textures by picture, and the game thread's CPU per frame on each screen. With
# --paced it also runs the map and the level in real time for that many seconds each and prints
# how much of a core the loop takes and how many frames it drew.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
game="$root/build/apps/game/zembrilo"
assets="$root/build/assets"
keep=""
paced=0
while [ $# -gt 0 ]; do
  case "$1" in
    --game) game="$2"; shift 2 ;;
    --assets) assets="$2"; shift 2 ;;
    --keep) keep="$2"; shift 2 ;;
    --paced) paced="$2"; shift 2 ;;
    *) echo "session_memory: unknown argument $1" >&2; exit 2 ;;
  esac
done
if [ ! -x "$game" ]; then
  echo "session_memory: no game at $game: build it first (cmake --build build)" >&2
  exit 1
fi
if [ ! -f "$assets/effect.plist" ] || [ ! -f "$assets/map/map1.tmx" ]; then
  echo "session_memory: the asset root $assets is missing or not built (ninja -C build assets)" >&2
  exit 1
fi
command -v xvfb-run >/dev/null || { echo "session_memory: xvfb-run is needed (apt-get install xvfb)" >&2; exit 1; }

work="${keep:-$(mktemp -d)}"
mkdir -p "$work"
[ -n "$keep" ] || trap 'rm -rf "$work"' EXIT

# A player on level 20 who has seen today's daily gift, with coins and boosters in stock.
store() {
  printf 'zembrilo-store 1\nint "AvailableLevelIndex" 20\nbool "sign_flag" true\nint "day_recode" %s\n' "$(date +%-d)"
  printf 'int "coin" 5000\nint "BoosterCount_0" 3\nint "BoosterCount_1" 3\nint "BoosterCount_2" 3\nend 7\n'
}

# Taps are drags that end where they start; points are design points (origin lower left).
taps=(
  260:225,879:225,879   # the map's coin button opens the shop
  380:467,801:467,801   # its close button
  420:460,231:460,231   # the daily gift
  520:467,681:467,681   # its close button
  600:130,478:130,478   # level 20 on the map
  720:256,263:256,263   # the start dialog's gift
  860:256,263:256,263   # its play button
  1000:228,621:228,566  # a swap that makes two lines
  1250:153,116:153,116  # the hammer, then a cell
  1280:283,456:283,456
  1400:288,116:288,116  # the bomb, then a cell
  1430:228,400:228,400
  1550:423,116:423,116  # the colour booster, then a cell
  1580:173,291:173,291
  1750:50,121:50,121    # the pause button, then the pause bar's home button: back to the map
  1850:343,106:343,106
)
frames=2200

run_game() {
  SDL_AUDIODRIVER=dummy xvfb-run -a "$game" --software --hidden --assets "$assets" "$@" >"$work/game.log" 2>&1
}

store >"$work/store.dat"
args=(--store "$work/store.dat" --seed 1 --frames "$frames" --memory-report "$work/session.txt"
      --screenshot "$work/session.png")
for t in "${taps[@]}"; do args+=(--drag "$t"); done
run_game "${args[@]}" || { echo "session_memory: the session failed; its log:" >&2; tail -20 "$work/game.log" >&2; exit 1; }

awk '
  $1 == "peak_resident_kb" { peak = $2 }
  $1 == "gl_resident_kb" { gl = $2 }
  $1 == "texture_peak_bytes" { tex = $2 }
  $1 == "texture_end_bytes" { texEnd = $2 }
  $1 == "screen" { cpu[$2] = $6; n[$2] = $4 }
  $1 == "picture" { pic[++np] = $0 }
  END {
    printf "session of %d frames\n", n["loading"] + n["map"] + n["level"]
    printf "peak resident      %8.1f MB (%.1f MB without the GL stack; the GL stack %.1f MB)\n", peak / 1000, (peak - gl) / 1000, gl / 1000
    printf "texture peak       %8.1f MiB (%.1f MiB held at the end)\n", tex / 1048576, texEnd / 1048576
    printf "game thread CPU per frame: loading %.2f ms, map %.2f ms, level %.2f ms\n", cpu["loading"], cpu["map"], cpu["level"]
    print "textures by picture (KiB, size, bytes per pixel, loads, held or dropped at the end):"
    for (i = 1; i <= np; ++i) {
      split(pic[i], f, " ")
      line[i] = sprintf("%9.1f  %-40s %-10s %s %s %s", f[7] / 1024, f[2], f[3], f[5], f[9], f[10])
      key[i] = f[7]
    }
    for (i = 1; i <= np; ++i) for (j = i + 1; j <= np; ++j) if (key[j] > key[i]) {
      t = key[i]; key[i] = key[j]; key[j] = t; t = line[i]; line[i] = line[j]; line[j] = t }
    for (i = 1; i <= np; ++i) print line[i]
  }' "$work/session.txt"

if [ "$paced" -gt 0 ]; then
  # Real time: the map left alone, then level 20 opened from the command line and left alone.
  for screen in map level; do
    store >"$work/store.dat"
    extra=()
    wait=$((paced + 5)) # the loading screen comes first on the way to the map
    [ "$screen" = level ] && extra=(--level 20) && wait=$((paced + 1))
    SDL_AUDIODRIVER=dummy xvfb-run -a timeout -s TERM "$wait" "$game" --software --hidden --assets "$assets" \
      --store "$work/store.dat" --memory-report "$work/paced-$screen.txt" "${extra[@]}" >"$work/game.log" 2>&1 || true
    awk -v s="$screen" '$1 == "screen" && $2 == s {
      printf "paced %-5s: %d frames in %.1f s (%.1f a second), the loop takes %.1f %% of a core, %.2f ms CPU per frame\n",
             s, $4, $8, ($8 > 0 ? $4 / $8 : 0), $10, $6 }' "$work/paced-$screen.txt"
  done
fi
