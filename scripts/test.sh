#!/usr/bin/env bash
# Installs what is missing, builds the normal tree (with the benchmarks, so that they keep
# building), the sanitizer and the fuzz tree, and runs every test in each (the fuzz targets for a
# fixed number of inputs).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup-deps.sh"
"$top/scripts/build.sh" build -DSUITE_BENCH=ON
"$top/scripts/build.sh" build-asan -DSUITE_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
CC=clang CXX=clang++ "$top/scripts/build.sh" build-fuzz -DSUITE_FUZZ=ON -DSUITE_SANITIZE=ON \
  -DSUITE_TESTS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo
jobs=$(nproc)
status=0
ctest --test-dir "$top/build" --output-on-failure --parallel "$jobs" || status=1
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir "$top/build-asan" --output-on-failure --parallel "$jobs" || status=1
ctest --test-dir "$top/build-fuzz" --output-on-failure --parallel "$jobs" || status=1
exit $status
