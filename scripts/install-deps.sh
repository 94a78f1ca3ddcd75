#!/usr/bin/env bash
# Installs the Debian packages needed to build, play and test; does nothing when all are present.
# With --web: also those of the browser build and its tests (make web, make test).
set -eu

packages=(cmake ninja-build g++ pkg-config make libncurses-dev libgtest-dev libasound2-dev tmux)
if [ "${1:-}" = "--web" ]; then
  packages+=(emscripten console-data chromium nodejs python3)
  # Node from elsewhere (NodeSource) brings its own npm, which Debian's npm package conflicts with.
  command -v npm >/dev/null 2>&1 || packages+=(npm)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

line="apt-get install -y ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $line
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  sudo apt-get update -qq
  sudo DEBIAN_FRONTEND=noninteractive $line
else
  echo "Missing packages: ${missing[*]}" >&2
  echo "Install them with:  sudo $line" >&2
  exit 1
fi
