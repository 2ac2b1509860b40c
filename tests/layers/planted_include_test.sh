#!/usr/bin/env bash
# The include check judges by HACKING.md's table: in a copy of the tracked sources, each include
# planted below is one the table forbids (some of them the layers alone would allow), and the
# check must name it; an arrow taken off the table fails a file that uses it.
# Usage: planted_include_test.sh REPO
set -euo pipefail
repo=$1
check=$repo/scripts/check-includes.sh
git -C "$repo" rev-parse --is-inside-work-tree >/dev/null 2>&1 ||
  { echo "skipped: git reads no checkout at $repo"; exit 77; }
scratch=$(mktemp -d /tmp/suite-layers-XXXXXX)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# A fresh copy of the sources and the table, tracked by a repository of its own.
copy() {
  rm -rf "$scratch/tree"
  mkdir "$scratch/tree"
  (cd "$repo" && git ls-files '*.c' '*.cpp' '*.h' HACKING.md | tar -cf - -T -) | tar -xf - -C "$scratch/tree"
  git -C "$scratch/tree" init -q
}
track() { git -C "$scratch/tree" add -A; }

copy
track
"$check" "$scratch/tree" >"$scratch/out" || fail "the copy as it is fails: $(cat "$scratch/out")"

# file | include planted | what the check must print
while IFS='|' read -r file header expected; do
  copy
  printf '#include "%s"\n' "$header" >>"$scratch/tree/$file"
  track
  if "$check" "$scratch/tree" >"$scratch/out"; then
    fail "$file including $header passes"
  elif ! grep -qF -- "$expected" "$scratch/out"; then
    fail "$file including $header: no line with '$expected' in: $(cat "$scratch/out")"
  fi
done <<'CASES'
cheatcfg/menu.cpp|frame_buffer.h|not allowed: cheatcfg/menu.cpp includes screen/graphics/include/frame_buffer.h
levplot/menus/map_menu.cpp|terminal.h|not allowed: levplot/menus/map_menu.cpp includes screen/text/include/terminal.h
levplot/menus/map_menu.cpp|font_registry.h|not allowed: levplot/menus/map_menu.cpp includes screen/fonts/include/font_registry.h
wad/wad_file.cpp|screen.h|not allowed: wad/wad_file.cpp includes screen/screen.h
screen/text/keys.cpp|frame_buffer.h|not allowed: screen/text/keys.cpp includes screen/graphics/include/frame_buffer.h
lvljump/first_map.cpp|map_index.h|not allowed: lvljump/first_map.cpp includes levplot/menus/map_index.h
levplot/map/map_drawing.cpp|map_menu.h|not allowed: levplot/map/map_drawing.cpp includes levplot/menus/map_menu.h
levplot/export/svg_picture.cpp|viewer_startup.h|not allowed: levplot/export/svg_picture.cpp includes levplot/program/viewer_startup.h
levplot/menus/map_menu.cpp|map_export.h|not allowed: levplot/menus/map_menu.cpp includes levplot/export/map_export.h
levplot/menus/map_menu.cpp|surfaces.h|private: levplot/menus/map_menu.cpp includes screen/graphics/surfaces.h
CASES

# The table itself is what judges: lvljump's row without fileio/ fails lvljump/main.cpp.
copy
sed -i 's/^\(| `lvljump\/` .*\)`fileio\/`, /\1/' "$scratch/tree/HACKING.md"
track
if "$check" "$scratch/tree" >"$scratch/out"; then
  fail "lvljump/ without fileio/ in its row passes"
elif ! grep -qF "not allowed: lvljump/main.cpp includes fileio/shown_text.h" "$scratch/out"; then
  fail "lvljump/ without fileio/: $(cat "$scratch/out")"
fi

# A folder the table does not list.
copy
mkdir "$scratch/tree/extra"
printf '#include "wad_file.h"\n' >"$scratch/tree/extra/extra.cpp"
track
"$check" "$scratch/tree" >"$scratch/out" && fail "a folder off the table passes"
grep -qF "unknown folder: extra/extra.cpp" "$scratch/out" || fail "extra/: $(cat "$scratch/out")"

[[ $failures -eq 0 ]] && echo "all planted includes found"
exit $((failures > 0))
