#!/usr/bin/env bash
# Runs the match benchmark of a build directory (default: build).
set -eu
build_dir="${1:-build}"
"$build_dir/bench/torvelik_bench" "${@:2}"
