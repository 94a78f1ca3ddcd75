#!/usr/bin/env bash
# make install and make uninstall, staged with DESTDIR:  install_test.sh BUILD_DIR SOURCE_DIR
# The installed game finds its Dutch messages where it was installed, not in the build tree;
# uninstall takes away every file and the folders that install made, and nothing else.
set -euo pipefail

build=$1
source=$2
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# The make of this tree, free of the settings of a make that runs the tests.
unset MAKEFLAGS MFLAGS MAKELEVEL

# make on BUILD_DIR, staged below $stage; more variables as arguments.
run_make() {
  make -s -C "$source" --no-print-directory BUILD_DIR="$(realpath "$build")" DESTDIR="$stage" "$@"
}

# Everything below $stage, one path a line.
contents() {
  (cd "$stage" && find . -mindepth 1 | sort)
}

# A system prefix: the game in games/, as Debian has it. /usr/local/games and the man folder are
# there before, as on a Debian system, one of them with a file of another program in it.
mkdir -p "$stage/usr/local/games" "$stage/usr/local/share/man/man1"
touch "$stage/usr/local/share/man/man1/other.1"
before=$(contents)
run_make install PREFIX=/usr/local >/dev/null
root=$stage/usr/local
for file in games/torvelik share/man/man6/torvelik.6 share/locale/nl/LC_MESSAGES/torvelik.mo; do
  [ -f "$root/$file" ] || fail "$file not installed"
done
[ -x "$root/games/torvelik" ] || fail "the game is not executable"
grep -q '^\.TH TORVELIK 6' "$root/share/man/man6/torvelik.6" || fail "man page without its title"

# Away from the build tree, so only the installed catalogue can give Dutch.
cp -a "$root" "$stage/moved"
dutch=$(env -u LC_ALL -u LC_MESSAGES LANGUAGE=nl LANG=C.UTF-8 "$stage/moved/games/torvelik" --help)
[[ $dutch == Gebruik:* ]] || fail "no Dutch from the installed game: $dutch"
english=$(env -u LC_ALL -u LC_MESSAGES -u LANGUAGE LANG=C "$stage/moved/games/torvelik" --help)
[[ $english == Usage:* ]] || fail "no English: $english"
rm -rf "$stage/moved"

run_make uninstall PREFIX=/usr/local >/dev/null
[ "$(contents)" == "$before" ] || fail "uninstall did not leave things as they were:
$(diff <(echo "$before") <(contents))"

# A prefix in a home folder: the game in bin/, which is on its owner's PATH; every folder is new.
rm -rf "${stage:?}"/*
HOME=/home/player run_make install PREFIX=/home/player/.local >/dev/null
[ -x "$stage/home/player/.local/bin/torvelik" ] || fail "the game is not in ~/.local/bin"
[ ! -e "$stage/home/player/.local/games" ] || fail "a games folder in the home folder"
HOME=/home/player run_make uninstall PREFIX=/home/player/.local >/dev/null
[ -z "$(contents)" ] || fail "left behind by uninstall: $(contents)"

# BINDIR chosen by hand; installing twice over changes nothing in what uninstall removes.
run_make install PREFIX=/opt/torvelik BINDIR=bin >/dev/null
run_make install PREFIX=/opt/torvelik BINDIR=bin >/dev/null
[ -x "$stage/opt/torvelik/bin/torvelik" ] || fail "BINDIR=bin not followed"
run_make uninstall PREFIX=/opt/torvelik BINDIR=bin >/dev/null
[ -z "$(contents)" ] || fail "left behind after two installs: $(contents)"

# Nothing built: install says what to do and copies nothing.
empty=$(mktemp -d)
message=$(make -s -C "$source" --no-print-directory BUILD_DIR="$empty" DESTDIR="$stage" install 2>&1) &&
  fail "install succeeded with nothing built"
rmdir "$empty"
[[ $message == *"run 'make build' first"* ]] || fail "no clear message with nothing built: $message"
[ -z "$(contents)" ] || fail "install with nothing built left: $(contents)"
echo "installed in games/ and bin/, found its messages, uninstalled with its folders"
