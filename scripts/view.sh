#!/usr/bin/env bash
# Installs what is missing, builds the viewer and its font, and starts it on Freedoom's first
# episode (or on the WAD file given).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup-deps.sh"
[[ -f $top/build/CMakeCache.txt ]] || cmake -S "$top" -B "$top/build" >/dev/null
cmake --build "$top/build" --parallel "$(nproc)" --target levplot modern_fon
wad=${1:-/usr/share/games/doom/freedoom1.wad}
[[ $wad = /* ]] || wad="$PWD/$wad"
# The viewer looks for Modern.fon in the current folder: start it where the build put the font.
cd "$top/build/share"
exec "$top/build/bin/levplot" "$wad"
