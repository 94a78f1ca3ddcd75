#!/usr/bin/env bash
# Removes what `make install` put in place:  uninstall.sh BUILD_DIR PREFIX  (DESTDIR honoured).
# The list of files comes from the build's own install rules, staged in a scratch directory,
# so it stays right when the install rules change. Directories are left alone.
set -eu

build=$1
prefix=$2
staging=$(mktemp -d)
trap 'rm -rf "$staging"' EXIT

DESTDIR=$staging cmake --install "$build" --prefix "$prefix" >/dev/null
(cd "$staging" && find . -type f -o -type l) | sed 's|^\.||' | while read -r file; do
  target="${DESTDIR:-}$file"
  if [ -e "$target" ] || [ -L "$target" ]; then
    rm -f "$target"
    echo "-- Removed: $target"
  fi
done
