#!/usr/bin/env bash
# Installs what is missing, builds, and starts the map viewer on Freedoom's first episode.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup-deps.sh"
"$top/scripts/build.sh" build
wad=${1:-/usr/share/games/doom/freedoom1.wad}
if [[ ! -x $top/build/bin/levplot ]]; then
  echo "Built. The map viewer is not part of this build yet, so there is nothing to start."
  exit 0
fi
# The viewer looks for Modern.fon in the current folder: start it where the build put the font.
cd "$top/build/share"
exec "$top/build/bin/levplot" "$wad"
