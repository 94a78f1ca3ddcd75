#!/usr/bin/env bash
# Every message the program marks for translation has its Dutch, and no Dutch is left fuzzy:
#   translations_test.sh SOURCE_DIR
set -euo pipefail

source=$1
template=$(mktemp)
trap 'rm -f "$template"' EXIT

cd "$source"
find frontends/terminal screen/terminal -name '*.cpp' | sort |
  xargs xgettext --from-code=UTF-8 --language=C++ --keyword=_ --omit-header -o "$template"
msgcmp po/nl.po "$template"
for kind in --untranslated --only-fuzzy; do
  left=$(msgattrib "$kind" --no-obsolete po/nl.po)
  if [ -n "$left" ]; then
    echo "po/nl.po has entries that are $kind:" >&2
    echo "$left" >&2
    exit 1
  fi
done
echo "every message has its Dutch"
