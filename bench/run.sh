#!/usr/bin/env bash
# Runs the match benchmark of a build directory (default: build), on one core where taskset is
# there to pin it, so that the figure is one core's.
set -eu
build_dir="${1:-build}"
bench=("$build_dir/bench/torvelik_bench" "${@:2}")
if command -v taskset >/dev/null; then
  exec taskset -c "$(($(nproc) - 1))" "${bench[@]}"
fi
exec "${bench[@]}"
