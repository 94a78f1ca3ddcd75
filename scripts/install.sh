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

if [ "$action" != install ] && [ "$action" != uninstall ]; then
  echo "install.sh: unknown action '$action' (install or uninstall)" >&2
  exit 2
fi
if [ ! -x "$build/torvelik" ] || [ ! -f "$build/cmake_install.cmake" ]; then
  echo "make $action: nothing is built in $build/; run 'make build' first (as yourself, not as root)" >&2
  exit 1
fi

# The install rules, run with DESTDIR as given. They write their list of files into the build;
# removing the last one first lets whoever owns the build run them after root did.
run_rules() {
  rm -f "$build/install_manifest.txt"
  cmake -DCMAKE_INSTALL_PREFIX="$prefix" -DTORVELIK_BINDIR="$bindir" -P "$build/cmake_install.cmake"
}

staging=$(mktemp -d)
trap 'rm -rf "$staging"' EXIT
DESTDIR=$staging run_rules >/dev/null

# What the rules put in place, of one kind (find's -type), where they put it.
installed() {
  (cd "$staging" && find . -mindepth 1 -type "$1") | while read -r path; do
    echo "${DESTDIR:-}${path#.}"
  done
}
# Every folder the rules install into, with its parents.
folders=$(installed d)
recorded=$(cat "$record" 2>/dev/null || true)

# Replaces the record with the folders given, removed first for the same reason.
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
  { installed f; installed l; } | while read -r file; do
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
esac
