#!/usr/bin/env bash
# make install and make uninstall, staged with DESTDIR:  install_test.sh BUILD_DIR SOURCE_DIR
# The installed game finds its Dutch messages where it was installed, not in the build tree.
set -euo pipefail

build=$1
source=$2
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
prefix=/opt/torvelik-test
root=$stage$prefix

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

DESTDIR=$stage cmake --install "$build" --prefix "$prefix" >/dev/null
for file in games/torvelik share/man/man6/torvelik.6 share/locale/nl/LC_MESSAGES/torvelik.mo; do
  [ -f "$root/$file" ] || fail "$file not installed"
done
[ -x "$root/games/torvelik" ] || fail "the game is not executable"

# Away from the build tree, so only the installed catalogue can give Dutch.
cp -a "$root" "$stage/moved"
dutch=$(env -u LC_ALL -u LC_MESSAGES LANGUAGE=nl LANG=C.UTF-8 "$stage/moved/games/torvelik" --help)
[[ $dutch == Gebruik:* ]] || fail "no Dutch from the installed game: $dutch"
english=$(env -u LC_ALL -u LC_MESSAGES -u LANGUAGE LANG=C "$stage/moved/games/torvelik" --help)
[[ $english == Usage:* ]] || fail "no English: $english"

grep -q '^\.TH TORVELIK 6' "$root/share/man/man6/torvelik.6" || fail "man page without its title"

DESTDIR=$stage "$source/scripts/uninstall.sh" "$build" "$prefix" >/dev/null
left=$(find "$root" -type f -o -type l)
[ -z "$left" ] || fail "left behind by uninstall: $left"
echo "installed, found its messages, uninstalled"
