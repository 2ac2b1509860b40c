#!/usr/bin/env bash
# Runs the installed programs, as a user would, from folders that hold no font: installed_runs.sh
# WORK. Called by package_test.sh inside a mount namespace whose /usr holds the package.
set -euo pipefail
work=$1
fail() { echo "$*"; exit 1; }
unset DISPLAY WAYLAND_DISPLAY

for program in levplot lvljump cheatcfg fix16b fix15b; do
  out=$(/usr/bin/$program --version) || fail "$program --version ended with $?"
  [[ $out == "$program (doomsuite) "[0-9]* ]] || fail "$program --version gave: $out"
  out=$(/usr/bin/$program --help) || fail "$program --help ended with $?"
  [[ $out == "usage: $program"* ]] || fail "$program --help gave: $out"
done
out=$(/usr/bin/levplot --help)
[[ $out == *"/usr/share/doomsuite/Modern.fon"* ]] || fail "levplot --help names no font: $out"

# The viewer from a folder without the font, then beside a file of that name that holds none.
wad=/usr/share/games/doom/freedoom1.wad
[[ -f $wad ]] || fail "$wad is missing: install the package freedoom"
mkdir "$work/home"
cd "$work/home"
for folder in empty broken-font; do
  mkdir "$folder"
  [[ $folder == broken-font ]] && head -c 300 /dev/zero > "$folder/Modern.fon"
  status=0
  out=$(cd "$folder" && printf '1 1\n\n0\n' | /usr/bin/levplot "$wad" 2> "$work/err") || status=$?
  [[ $status -eq 0 && ! -s $work/err ]] || fail "levplot in $folder: status $status, $(cat "$work/err")"
  [[ $out == *"Stats for Episode: 1, Level: 1. Number of Things: "* ]] ||
    fail "levplot in $folder drew no map: $out"
done

# The terminal picture is a module of the installed package: in a terminal of its own (script's,
# sized by stty, its text UTF-8) the installed viewer draws E1M1 in braille, loaded from the
# module's folder.
out=$( (sleep 1; printf '1 1\n'; sleep 1; printf '\n\n0\n') | TERM=xterm LC_ALL=C.UTF-8 \
  script -qec "stty cols 100 rows 30; /usr/bin/levplot $wad" /dev/null) ||
  fail "levplot in a terminal ended with $?"
[[ $out == *$'\xe2\xa0'* ]] || fail "levplot in a terminal drew no braille picture: $out"

# The PNG writer is a module too: the installed viewer writes freedoom1's maps as PNG files.
mkdir "$work/pictures"
/usr/bin/levplot --png "$work/pictures" "$wad" > /dev/null || fail "levplot --png ended with $?"
[[ $(head -c 4 "$work/pictures/E1M1.png" | od -An -c | tr -d ' ') == '211PNG' ]] ||
  fail "levplot --png wrote no PNG file E1M1.png"

# An idgames-style zip: the installed viewer loads libarchive, the package's dependency, for it.
freedm=/usr/share/games/doom/freedm.wad
[[ -f $freedm ]] || fail "$freedm is missing: install the package freedoom"
mkdir "$work/zip"
cp "$freedm" "$work/zip/FREEDM.WAD"
printf 'A deathmatch set.\n' > "$work/zip/FREEDM.TXT"
(cd "$work/zip" && zip -q freedm.zip FREEDM.TXT FREEDM.WAD) || fail "zip ended with $?"
out=$(cd "$work/zip" && /usr/bin/levplot --map MAP01 freedm.zip < /dev/null 2> "$work/err") ||
  fail "levplot --map MAP01 freedm.zip ended with $?: $(cat "$work/err")"
[[ $out == *"Stats for Map: 1. Number of Things: "* ]] ||
  fail "levplot on freedm.zip drew no MAP01: $out"

# fix16b on a stand-in DOOM.EXE 1.6beta: its exact length, 9 weapons in the stretch it patches.
mkdir exe
cd exe
head -c 658469 /dev/zero > DOOM.EXE
printf '\xb9\x09\x00\x00\x00\xc7\x40\xb0\x02\x00\x00\x00' |
  dd of=DOOM.EXE bs=1 seek=468648 conv=notrunc status=none
out=$(printf 'y\n' | /usr/bin/fix16b) || fail "fix16b ended with $?: $out"
[[ $out == *"Done!" ]] || fail "fix16b gave: $out"
[[ $(stat -c %s DOOM.EXE) -eq 658469 ]] || fail "fix16b changed the length"
[[ $(od -An -tx1 -j468648 -N2 DOOM.EXE) == " b9 08" ]] || fail "fix16b wrote no 8"

man -P cat levplot 2>/dev/null | grep -q 'levplot \\- list, draw\|levplot - list, draw' ||
  fail "man levplot shows no page"
