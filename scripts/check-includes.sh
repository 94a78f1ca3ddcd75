#!/usr/bin/env bash
# Fails on an #include that escapes the include roots which keep the layers apart:
#   check-includes.sh FILE...
# The roots decide what a file may include only when the compiler looks there, so every
# #include names its header from the top of the tree ("screen/console.h"): none with a . or ..
# step, and no quoted one that the compiler would find beside the including file first.
set -euo pipefail

status=0
for file in "$@"; do
  folder=$(dirname "$file")
  while IFS=: read -r line directive; do
    name=${directive#*[\"<]}
    name=${name%%[\">]*}
    reason=
    if [[ /$name/ == */./* || /$name/ == */../* ]]; then
      reason="a path with . or .. steps"
    elif [[ $directive == *\"* && -e $folder/$name ]]; then
      reason="found beside the including file"
    fi
    if [[ -n $reason ]]; then
      echo "$file:$line: #include of $name: $reason; name it from the top of the tree" >&2
      status=1
    fi
  done < <(grep -no '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<][^">]*[">]' "$file" || true)
done
exit $status
