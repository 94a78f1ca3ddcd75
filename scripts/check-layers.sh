#!/usr/bin/env bash
# Lists every #include "..." that points from a folder to one it may not use, and fails on one.
# The table mirrors the CMake libraries: each folder may include itself and the folders listed;
# a folder below one of these belongs to it. Tests and benchmarks may include any layer.
set -euo pipefail
cd "$(dirname "$0")/.."

declare -A allowed=(
  [screen]=""
  [screen/terminal]="screen"
  [screen/web]="screen"
  [ui]="screen"
  [game]="ui screen"
  [instructions]="ui screen"
  [shell]="game instructions ui screen"
  [frontends/options]=""
  [frontends/terminal]="shell game instructions ui screen screen/terminal frontends/options"
  [frontends/web]="shell game instructions ui screen screen/web frontends/options"
)

# The layer a path's folder belongs to, in `layer`; empty when none does.
find_layer() {
  local folder=$1
  [[ $folder == */* ]] && folder=${folder%/*} || folder=.
  layer=
  while [[ $folder != . ]]; do
    if [[ -v allowed[$folder] ]]; then
      layer=$folder
      return
    fi
    [[ $folder == */* ]] && folder=${folder%/*} || folder=.
  done
}

mapfile -t sources < <(git ls-files --cached --others --exclude-standard '*.cpp' '*.h' |
  grep -v -e '^tests/' -e '^bench/')

status=0
for file in "${sources[@]}"; do
  find_layer "$file"
  if [[ -z $layer ]]; then
    echo "$file: its folder is in no layer; add it to scripts/check-layers.sh"
    status=1
  fi
done

if ((${#sources[@]})); then
  while IFS= read -r hit; do
    file=${hit%%:*}
    rest=${hit#*:}
    line=${rest%%:*}
    target=${rest#*\"}
    target=${target%\"*}
    find_layer "$file"
    from=$layer
    [[ -z $from ]] && continue
    find_layer "$target"
    [[ $layer == "$from" || " ${allowed[$from]} " == *" $layer "* ]] && continue
    echo "$file:$line: $from includes $target"
    status=1
  done < <(grep -Hno '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]*"' "${sources[@]}" || true)
fi

if ((status)); then
  echo "check-layers: the lines above point against the layers" \
    "(screen <- ui <- game, instructions <- shell <- frontends)" >&2
fi
exit $status
