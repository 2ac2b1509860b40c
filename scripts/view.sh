#!/usr/bin/env bash
# Installs what is missing, builds the viewer and its font, and starts it on Freedoom's first
# episode (or on the WAD file given).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup-deps.sh"
[[ -f $top/build/CMakeCache.txt ]] || cmake -S "$top" -B "$top/build" >/dev/null
cmake --build "$top/build" --parallel "$(nproc)" --target levplot modern_fon
# The built viewer finds the build's font from its own folder, whatever the current one.
exec "$top/build/bin/levplot" "${1:-/usr/share/games/doom/freedoom1.wad}"
