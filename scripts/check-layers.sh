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
  [frontends/terminal]="shell game instructions ui screen screen/terminal"
  [frontends/web]="shell game instructions ui screen screen/web"
)

# The layer a folder belongs to, or nothing for tests and benchmarks.
layer_of() {
  local folder=$1
  while [[ $folder != . ]]; do
    [[ -v allowed[$folder] ]] && { echo "$folder"; return; }
    folder=$(dirname "$folder")
  done
}

status=0
while IFS= read -r file; do
  case $file in tests/* | bench/*) continue ;; esac
  from=$(layer_of "$(dirname "$file")")
  if [[ -z $from ]]; then
    echo "$file: its folder is in no layer; add it to scripts/check-layers.sh"
    status=1
    continue
  fi
  while IFS=: read -r line target; do
    to=$(layer_of "$(dirname "$target")")
    [[ $to == "$from" || " ${allowed[$from]} " == *" $to "* ]] && continue
    echo "$file:$line: $from includes $target"
    status=1
  done < <(grep -no '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"]*"' "$file" | sed 's/:.*"\(.*\)"$/:\1/')
done < <(git ls-files --cached --others --exclude-standard '*.cpp' '*.h')

if ((status)); then
  echo "check-layers: includes above point against the layers (screen <- ui <- game, instructions <- shell <- frontends)" >&2
fi
exit $status
