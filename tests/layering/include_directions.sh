#!/usr/bin/env bash
# Fails when a source folder or an app includes a layer it must not see, or its library links one.
# What each layer may include besides itself (README, "Folder map"; docs/CODINGSTYLE.md):
set -euo pipefail
root=${1:-.}
cd "$root"

declare -A allowed=(
  [platform/core]=""
  [sound]=""
  [level]="platform/core"
  [app]="platform/core sound"
  [services]="platform/core sound app"
  [board]="platform/core sound level"
  [play]="platform/core sound level app services board"
  [ui]="platform/core sound level app services board play"
  [platform/sdl]="platform/core"
)
declare -A library=(
  [platform/core]=zcore [sound]=zsound [level]=zlevel [app]=zapp [services]=zservices
  [board]=zboard [play]=zplay [ui]=zui [platform/sdl]=zsdl
)

# The included name of a grep hit "file:line:#include <name>".
include_re='^[^:]*:[0-9]+:[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]([^">]*)[">]'

failed=0
for layer in "${!allowed[@]}"; do
  [ -d "src/$layer" ] || continue
  ok=" $layer ${allowed[$layer]} "
  # Every project include names its folder first: "board/GameBoard.h", "platform/core/Node.h".
  while IFS= read -r hit; do
    file=${hit%%:*}
    [[ $hit =~ $include_re ]] || continue
    target=${BASH_REMATCH[1]}
    case $target in
      platform/*/*) rest=${target#platform/}; folder=platform/${rest%%/*} ;;
      */*) folder=${target%%/*} ;;
      *) continue ;;
    esac
    [ -n "${allowed[$folder]+set}" ] || continue
    if [[ $ok != *" $folder "* ]]; then
      echo "src/$layer may not include $folder: $hit"
      failed=1
    fi
  done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"][a-z]+/' \
             --include='*.h' --include='*.hpp' --include='*.cpp' "src/$layer" || true)

  # The library links only the libraries of the layers it may include.
  deps=$(tr '\n' ' ' <"src/$layer/CMakeLists.txt" \
           | grep -oE "zembrilo_layer\(NAME ${library[$layer]}[^)]*\)" | sed -E 's/.*DEPS//; s/\)//')
  okdeps=" "
  for l in ${allowed[$layer]}; do okdeps+="${library[$l]} "; done
  for dep in $deps; do
    case $dep in z*) ;; *) continue ;; esac
    if [[ $okdeps != *" $dep "* ]]; then
      echo "${library[$layer]} may not link $dep (src/$layer/CMakeLists.txt)"
      failed=1
    fi
  done
done

# The apps put the layers together. The headless ones (the engine demo, the simulator and its script
# language) see no SDL; the windowed game uses the script language; the phone's library and the web
# page build the game's own sources.
but_sdl="platform/core sound level app services board play ui"
declare -A app_allowed=(
  [apps/demo]="platform/core"
  [apps/sim/script]="$but_sdl"
  [apps/sim]="$but_sdl apps/sim/script"
  [apps/game]="$but_sdl platform/sdl apps/sim/script"
  [apps/android]="$but_sdl platform/sdl apps/sim/script apps/game"
  [apps/web]="$but_sdl platform/sdl apps/sim/script apps/game"
)
library+=([apps/sim/script]=zscript [apps/sim]=zsimcore [apps/game]=zgame)

# The app folder a path belongs to, in $found: the longest row of the table that holds it.
unit_of() {
  found=""
  local key
  for key in "${!app_allowed[@]}"; do
    if [[ $1 == "$key" || $1 == "$key"/* ]] && [ ${#key} -gt ${#found} ]; then found=$key; fi
  done
}
# The app folder holding a file or folder of that name, in $found ("" when no app has one).
app_holding() {
  local hits=(apps/*/"$1")
  if [ -e "${hits[0]}" ]; then unit_of "${hits[0]}"; else found=""; fi
}

for dir in apps/*/; do
  dir=${dir%/}
  unit_of "$dir"
  [ -n "$found" ] || { echo "$dir has no row in the apps' table of this test"; failed=1; }
done

while IFS= read -r hit; do
  file=${hit%%:*}
  unit_of "$file"
  unit=$found
  [ -n "$unit" ] || continue
  [[ $hit =~ $include_re ]] || continue
  target=${BASH_REMATCH[1]}
  folder=""
  case $target in
    SDL*.h | SDL2/*) folder=platform/sdl ;; # SDL itself is seen only beside the back end
    platform/*/*) rest=${target#platform/}; folder=platform/${rest%%/*} ;;
    */*)
      folder=${target%%/*}
      if [ -z "${allowed[$folder]+set}" ]; then
        # A folder of an app's own ("script/GameScript.h" is apps/sim/script).
        app_holding "$folder"
        folder=$found
      fi
      ;;
    *)
      # A bare name is the file's own folder's, or another app's when that app holds it.
      if [ ! -e "${file%/*}/$target" ]; then
        app_holding "$target"
        folder=$found
      fi
      ;;
  esac
  [ -n "$folder" ] && [ "$folder" != "$unit" ] || continue
  if [[ " ${app_allowed[$unit]} " != *" $folder "* ]]; then
    echo "$unit may not include $folder: $hit"
    failed=1
  fi
done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' \
           --include='*.h' --include='*.hpp' --include='*.cpp' apps || true)

# Each app's targets link only the libraries of what it may include (and its own).
for cmake in apps/*/CMakeLists.txt; do
  dir=${cmake%/CMakeLists.txt}
  text=$(sed 's/#.*//' "$cmake" | tr '\n' ' ')
  declare -A vars=()
  while IFS= read -r line; do
    [ -n "$line" ] || continue
    read -r name words <<<"$(sed -E 's/^set\(//; s/\)$//' <<<"$line")"
    vars[$name]=$words
  done < <(grep -oE 'set\([A-Za-z_]+ [^)]*\)' <<<"$text" || true)
  while IFS= read -r line; do
    [ -n "$line" ] || continue
    read -r target words <<<"$(sed -E 's/^target_link_libraries\(//; s/\)$//' <<<"$line")"
    unit=""
    for key in "${!library[@]}"; do
      if [ "${library[$key]}" = "$target" ] && [[ $key == apps/* ]]; then unit=$key; fi
    done
    if [ -z "$unit" ]; then
      unit_of "$dir"
      unit=$found
    fi
    [ -n "$unit" ] || continue
    okdeps=" "
    for l in $unit ${app_allowed[$unit]}; do okdeps+="${library[$l]:-} "; done
    for dep in $words; do
      if [[ $dep =~ ^\$\{([A-Za-z_]+)\}$ ]]; then dep=${vars[${BASH_REMATCH[1]}]:-}; fi
      for d in $dep; do
        known=0
        for key in "${!library[@]}"; do [ "${library[$key]}" = "$d" ] && known=1; done
        [ $known = 1 ] || continue
        if [[ $okdeps != *" $d "* ]]; then
          echo "$target ($unit) may not link $d ($cmake)"
          failed=1
        fi
      done
    done
  done < <(grep -oE 'target_link_libraries\([^)]*\)' <<<"$text" || true)
  unset vars
done

[ $failed = 0 ] || exit 1
echo "every include and link points down the layers"
