#!/usr/bin/env bash
# The source checks of make test:
#   lint.sh format                every tracked .cpp and .h as clang-format (.clang-format) writes it
#   lint.sh tidy BUILD_DIR JOBS   clang-tidy's checks (.clang-tidy) over BUILD_DIR's
#                                 compile_commands.json, JOBS files at a time
set -euo pipefail
cd "$(dirname "$0")/.."

case ${1:-} in
format)
  git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror
  ;;
tidy)
  # run-clang-tidy prints each file's warnings as it goes; a warning is an error (.clang-tidy).
  run-clang-tidy -p "$2" -j "$3" -quiet "^$PWD/"
  ;;
*)
  echo "usage: lint.sh format | lint.sh tidy BUILD_DIR JOBS" >&2
  exit 2
  ;;
esac
