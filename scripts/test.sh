#!/usr/bin/env bash
# Installs what is missing, builds the normal and the sanitizer tree, runs every test in both.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup-deps.sh"
"$top/scripts/build.sh" build
"$top/scripts/build.sh" build-asan -DSUITE_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
jobs=$(nproc)
status=0
ctest --test-dir "$top/build" --output-on-failure --parallel "$jobs" || status=1
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir "$top/build-asan" --output-on-failure --parallel "$jobs" || status=1
exit $status
