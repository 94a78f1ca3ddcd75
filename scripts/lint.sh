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
  # Each file's warnings as they come, a warning being an error (.clang-tidy); each file's
  # command line and its count of the warnings it kept back from system headers are left out.
  run-clang-tidy -p "$2" -j "$3" -quiet "^$PWD/" 2>&1 |
    { grep -v -e '^clang-tidy' -e '^[0-9]* warnings\? generated\.$' || true; }
  ;;
*)
  echo "usage: lint.sh format | lint.sh tidy BUILD_DIR JOBS" >&2
  exit 2
  ;;
esac
