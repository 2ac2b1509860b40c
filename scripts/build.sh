#!/usr/bin/env bash
# Configures and builds one tree: build.sh [DIR [cmake options...]]; DIR defaults to build.
# A tree is configured afresh whenever the options (or CC, CXX) differ from those it was made with.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-build}
shift || true
[[ $dir = /* ]] || dir="$top/$dir"
stamp="$dir/.build-options"
wanted=$(printf '%s\n' "CC=${CC:-}" "CXX=${CXX:-}" "$@")
if [[ ! -f $dir/CMakeCache.txt ]]; then
  cmake -S "$top" -B "$dir" "$@" >/dev/null
elif [[ ! -f $stamp || $(cat "$stamp") != "$wanted" ]]; then
  # Fresh, so that an option no longer given returns to its default instead of lingering.
  cmake --fresh -S "$top" -B "$dir" "$@" >/dev/null
fi
printf '%s\n' "$wanted" >"$stamp"
cmake --build "$dir" --parallel "$(nproc)"
