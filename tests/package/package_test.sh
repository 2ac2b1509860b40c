#!/usr/bin/env bash
# Builds the Debian package of a build tree, installs it into a dpkg root of its own, runs the
# installed programs, removes it and checks that nothing is left: package_test.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cpack --config "$build/CPackConfig.cmake" -B "$work/out" > "$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/out/*.deb)

# Every library the package depends on is one this machine has.
dpkg-deb -f "$deb" Depends | tr ',' '\n' | sed -E 's/^ *//; s/ .*//' | while read -r dep; do
  dpkg-query -W -f='${Status}' "$dep" 2>/dev/null | grep -q 'install ok installed' ||
    { echo "dependency $dep is not installed here"; exit 1; }
done

root=$work/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status"
# The private root holds no other package, so its dependency check is the one above.
dpkg --root="$root" --force-not-root --force-depends --force-script-chrootless \
  --log=/dev/null -i "$deb" > "$work/install.log" 2>&1 || { cat "$work/install.log"; exit 1; }

for file in usr/bin/levplot usr/bin/lvljump usr/bin/cheatcfg usr/bin/fix16b usr/bin/fix15b \
  usr/share/doomsuite/Modern.fon usr/share/man/man1/levplot.1 usr/share/man/man1/lvljump.1 \
  usr/share/man/man1/cheatcfg.1 usr/share/man/man1/fix16b.1 usr/share/man/man1/fix15b.1; do
  [[ -f $root/$file ]] || { echo "missing after install: $file"; exit 1; }
done

# The installed programs run: the patcher refuses, the viewer finds its font and the usage.
out=$(cd "$work" && printf 'n\n' | "$root/usr/bin/fix16b" || true)
[[ $out == *"OK! I will NOT doit!"* ]] || { echo "fix16b gave: $out"; exit 1; }
cp "$root/usr/share/doomsuite/Modern.fon" "$work/"
err=$(cd "$work" && "$root/usr/bin/levplot" 2>&1 < /dev/null || true)
[[ $err == "usage: LEVPLOT <file.wad>" ]] || { echo "levplot gave: $err"; exit 1; }
man -l "$root/usr/share/man/man1/levplot.1" > /dev/null 2>&1 ||
  { echo "levplot.1 does not format"; exit 1; }

dpkg --root="$root" --force-not-root --force-script-chrootless --log=/dev/null -r doomsuite \
  > "$work/remove.log" 2>&1 || { cat "$work/remove.log"; exit 1; }
left=$(find "$root/usr" -type f 2>/dev/null | head -5 || true)
[[ -z $left ]] || { echo "left after removal: $left"; exit 1; }
echo "package installs, runs and removes cleanly"
