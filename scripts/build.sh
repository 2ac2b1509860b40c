#!/usr/bin/env bash
# Configures and builds one tree: build.sh [DIR [cmake options...]]; DIR defaults to build.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-build}
shift || true
[[ $dir = /* ]] || dir="$top/$dir"
if [[ ! -f $dir/CMakeCache.txt ]]; then
  cmake -S "$top" -B "$dir" "$@" >/dev/null
fi
cmake --build "$dir" --parallel "$(nproc)"
