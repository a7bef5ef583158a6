#!/usr/bin/env bash
# Builds everything and runs every test twice: a normal build, then one with
# AddressSanitizer and UndefinedBehaviorSanitizer (any finding fails the run), then the
# fuzz targets for a short fixed run, then the Windows program built with mingw-w64 and
# its tests under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

generator=()
command -v ninja >/dev/null 2>&1 && generator=(-G Ninja)
jobs=$(nproc)

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

run_suite() {
  local dir=$1
  shift
  echo "=== $dir ==="
  cmake -S . -B "$dir" "${generator[@]}" "$@"
  cmake --build "$dir" -j"$jobs"
  ctest --test-dir "$dir" --output-on-failure -j"$jobs"
}

run_suite build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDRILL_WERROR=ON
run_suite build/asan -DCMAKE_BUILD_TYPE=Debug -DDRILL_SANITIZE=ON -DDRILL_BUILD_BENCH=OFF -DDRILL_WERROR=ON
# The fuzz targets (libFuzzer needs clang): each runs over its seeds and regression
# inputs, then for a short fixed number of executions, so that they keep building and passing.
run_suite build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DDRILL_BUILD_FUZZ=ON -DDRILL_BUILD_TESTS=OFF -DDRILL_BUILD_APP=OFF -DDRILL_BUILD_BENCH=OFF
# The Windows program and its tests under Wine.
bash scripts/test-windows.sh
