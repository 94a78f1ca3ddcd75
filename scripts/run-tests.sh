#!/usr/bin/env bash
# Runs every check of `make test` on builds already made and ends with a summary, its last line
# in the plain form CI tools read ("Summary: N passed, N failed"):
#   run-tests.sh RELEASE_BUILD_DIR SANITIZER_BUILD_DIR
# Every part runs even when an earlier one fails, so that the summary covers them all.
set -u

release=$1
sanitize=$2
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
parts=()
failed=0
total_passed=0
total_failed=0

# The counts from CTest's own summary line ("100% tests passed, 0 tests failed out of 56").
run_ctest() {
  local name=$1 dir=$2
  shift 2
  local log
  log=$(mktemp)
  (cd "$dir" && ctest --output-on-failure -j "$jobs" "$@") 2>&1 | tee "$log"
  local status=${PIPESTATUS[0]}
  local counts
  counts=$(sed -n 's/^[0-9]*% tests passed, \([0-9]*\) tests\? failed out of \([0-9]*\)$/\1 \2/p' "$log" | tail -n 1)
  rm -f "$log"
  if [ -n "$counts" ]; then
    total_failed=$((total_failed + ${counts% *}))
    total_passed=$((total_passed + ${counts#* } - ${counts% *}))
  fi
  if [ "$status" -eq 0 ] && [ -n "$counts" ]; then
    parts+=("$name: ${counts#* } passed")
  else
    failed=1
    if [ -n "$counts" ]; then
      parts+=("$name: ${counts% *} of ${counts#* } FAILED")
    else
      parts+=("$name: did not run (status $status)")
    fi
  fi
}

if ./scripts/check-layers.sh; then
  parts+=("layer check passed")
else
  failed=1
  parts+=("layer check FAILED")
fi
run_ctest "sanitizers (no e2e, no web)" "$sanitize" -LE 'e2e|web'
run_ctest "release" "$release"

summary=$(IFS=';'; echo "${parts[*]}" | sed 's/;/; /g')
if [ "$failed" -eq 0 ]; then
  echo "make test: PASSED ($summary)"
else
  echo "make test: FAILED ($summary)"
  # A part that did not run counts as a failure in the closing line.
  [ "$total_failed" -eq 0 ] && total_failed=1
fi
echo "Summary: $total_passed passed, $total_failed failed"
exit "$failed"
