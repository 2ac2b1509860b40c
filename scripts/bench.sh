#!/usr/bin/env bash
# Builds the normal tree and runs the benchmarks: the viewer's steps and whole runs with their
# figures, then the system calls through which the editors touch DOOM.EXE, then the viewer
# against its floor (scripts/bench-floor.sh).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup-deps.sh"
"$top/scripts/build.sh" build -DSUITE_BENCH=ON
"$top/build/bench/bench_viewer" "$@"
echo
"$top/bench/syscalls.sh" "$top/build/bin"
echo
"$top/scripts/bench-floor.sh" "$top/build"
