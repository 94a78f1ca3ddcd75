#!/usr/bin/env bash
# Installs the Debian packages that a group of targets needs; does nothing when all are there.
#   install-deps.sh play        what building and playing the game needs
#   install-deps.sh play test   and what the tests need as well
#   install-deps.sh web         the browser build (make web) and its tests in Chromium, Firefox
#                               and WebKit (WebKitWebDriver with its MiniBrowser, on Xvfb)
# A new group is one more line in the table below.
set -eu

declare -A groups=(
  [play]="g++ make cmake ninja-build pkg-config libncurses-dev libasound2-dev gettext"
  [test]="libgtest-dev tmux locales clang-format clang-tidy"
  [web]="cmake ninja-build emscripten binaryen terser console-data python3 chromium firefox-esr webkit2gtk-driver xvfb nodejs npm"
)

[ $# -gt 0 ] || set -- play
wanted=()
for group in "$@"; do
  if [ -z "${groups[$group]+set}" ]; then
    echo "install-deps.sh: unknown group '$group' (known: ${!groups[*]})" >&2
    exit 2
  fi
  read -r -a members <<<"${groups[$group]}"
  wanted+=("${members[@]}")
done

missing=()
for p in "${wanted[@]}"; do
  # Node from elsewhere (NodeSource) brings its own npm, which Debian's npm would fight with.
  [ "$p" = npm ] && command -v npm >/dev/null 2>&1 && continue
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

line="apt-get -o DPkg::Lock::Timeout=600 install -y ${missing[*]}"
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
