#!/usr/bin/env bash
# Fails when a source folder includes a layer it must not see, or a layer library links one.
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

failed=0
for layer in "${!allowed[@]}"; do
  [ -d "src/$layer" ] || continue
  ok=" $layer ${allowed[$layer]} "
  # Every project include names its folder first: "board/GameBoard.h", "platform/core/Node.h".
  while IFS= read -r hit; do
    file=${hit%%:*}
    target=$(sed -E 's/^[^:]*:[0-9]+:[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]([^">]*)[">].*/\1/' <<<"$hit")
    case $target in
      platform/*/*) folder=$(cut -d/ -f1-2 <<<"$target") ;;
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
[ $failed = 0 ] || exit 1
echo "every include and link points down the layers"
