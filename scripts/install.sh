#!/usr/bin/env bash
# Installs what make build made, or removes it again; copies only, builds nothing:
#   install.sh install|uninstall BUILD_DIR PREFIX BINDIR      (DESTDIR honoured)
# The list of files comes from the build's own install rules, staged in a scratch folder, so it
# stays right when the rules change. Install notes in BUILD_DIR the folders it had to create;
# uninstall removes those of them that its removals leave empty, and no others.
set -eu

action=$1
build=$2
prefix=$3
bindir=$4
record=$build/installed_folders.txt

if [ ! -x "$build/torvelik" ] || [ ! -f "$build/cmake_install.cmake" ]; then
  echo "make $action: nothing is built in $build/; run 'make build' first (as yourself, not as root)" >&2
  exit 1
fi

# The install rules, run with DESTDIR as given.
run_rules() {
  cmake -DCMAKE_INSTALL_PREFIX="$prefix" -DTORVELIK_BINDIR="$bindir" -P "$build/cmake_install.cmake"
}

staging=$(mktemp -d)
trap 'rm -rf "$staging"' EXIT
DESTDIR=$staging run_rules >/dev/null
# The folders the rules install into, their parents up to the root among them, as installed.
folders=$(cd "$staging" && find . -mindepth 1 -type d | sed "s|^\.|${DESTDIR:-}|")
recorded=$(cat "$record" 2>/dev/null || true)

# Replaces the record with the folders given; removing it first lets whoever owns the build
# rewrite a record that root made.
write_record() {
  rm -f "$record"
  local lines
  lines=$(printf '%s\n' "$@" | sed '/^$/d' | sort -u)
  if [ -n "$lines" ]; then echo "$lines" >"$record"; fi
}

case $action in
install)
  created=$(echo "$folders" | while read -r folder; do [ -e "$folder" ] || echo "$folder"; done)
  run_rules
  write_record "$recorded" "$created"
  ;;
uninstall)
  (cd "$staging" && find . -type f -o -type l) | sed "s|^\.|${DESTDIR:-}|" | while read -r file; do
    if [ -e "$file" ] || [ -L "$file" ]; then
      rm -f "$file"
      echo "-- Removed: $file"
    fi
  done
  # Of the folders install made, those of these rules, deepest first, so that a folder's
  # emptied subfolders are gone before it is looked at.
  kept=()
  while read -r folder; do
    [ -n "$folder" ] || continue
    if grep -qxF "$folder" <<<"$folders" && rmdir "$folder" 2>/dev/null; then
      echo "-- Removed: $folder/"
    elif [ -d "$folder" ]; then
      kept+=("$folder")
    fi
  done < <(echo "$recorded" | sort -r)
  write_record "${kept[@]}"
  ;;
*)
  echo "install.sh: unknown action '$action' (install or uninstall)" >&2
  exit 2
  ;;
esac
