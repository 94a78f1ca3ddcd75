#!/usr/bin/env bash
# A layer's code finds the headers of the layers below it and none above or beside it, however
# the #include is written:  layers_test.sh COMPILER SOURCE_DIR LIBRARY=ROOTS...
# ROOTS are a library's include folders, joined with ':', exactly as it is compiled with.
set -euo pipefail

compiler=$1
source=$2
shift 2
declare -A roots
for pair in "$@"; do
  roots[${pair%%=*}]=${pair#*=}
done
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
status=0

# library, the #include line, and whether code of that library compiles with it.
cases=(
  'torvelik_ui|#include "screen/console.h"|compiles'
  'torvelik_game|#include <ui/display.h>|compiles'
  'torvelik_shell|#include "game/match.h"|compiles'
  'torvelik_terminal|#include "screen/console.h"|compiles'
  'torvelik_screen|#include "ui/display.h"|fails'
  'torvelik_screen|#include "screen/terminal/terminal_backend.h"|fails'
  'torvelik_terminal|#include <ui/display.h>|fails'
  'torvelik_ui|#include "game/match.h"|fails'
  'torvelik_ui|#include <game/match.h>|fails'
  'torvelik_game|#include "instructions/instructions.h"|fails'
  'torvelik_instructions|#include <game/match.h>|fails'
  'torvelik_game|#include "shell/main_program.h"|fails'
  'torvelik_shell|#include <frontends/terminal/command_line.h>|fails'
  'torvelik_web_options|#include "screen/terminal/messages.h"|fails'
  'torvelik_frontend_options|#include "screen/console.h"|fails'
)
for case in "${cases[@]}"; do
  IFS='|' read -r library line expected <<<"$case"
  [ -n "${roots[$library]:-}" ] || { echo "FAIL: no include roots given for $library"; exit 1; }
  echo "$line" >"$scratch/probe.cpp"
  flags=()
  IFS=':' read -r -a folders <<<"${roots[$library]}"
  for folder in "${folders[@]}"; do flags+=("-I$folder"); done
  if output=$("$compiler" -std=c++20 -fsyntax-only "${flags[@]}" "$scratch/probe.cpp" 2>&1); then
    outcome=compiles
  elif [[ $output == *"No such file or directory"* || $output == *"file not found"* ]]; then
    outcome=fails
  else
    outcome="fails otherwise: $output"
  fi
  if [ "$outcome" != "$expected" ]; then
    echo "FAIL: $library with $line: $outcome, expected it $expected"
    status=1
  fi
done

# The include check of the build, on an #include that would be found beside the including file
# or by a path with a .. step, neither of which an include root governs.
mkdir "$scratch/screen"
ln -s "$source/screen/terminal" "$scratch/screen/terminal"
for line in '#include "terminal/key_decoder.h"' '#include "../ui/display.h"' '#include <../ui/display.h>'; do
  echo "$line" >"$scratch/screen/probe.cpp"
  if "$source/scripts/check-includes.sh" "$scratch/screen/probe.cpp" 2>/dev/null; then
    echo "FAIL: the include check lets $line pass"
    status=1
  fi
done
echo '#include "screen/console.h"' >"$scratch/screen/probe.cpp"
"$source/scripts/check-includes.sh" "$scratch/screen/probe.cpp" ||
  { echo "FAIL: the include check refuses an include from the top of the tree"; status=1; }
exit $status
