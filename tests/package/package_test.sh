#!/usr/bin/env bash
# Builds the Debian package, checks it with lintian and desktop-file-validate, installs it into
# a dpkg root of its own, runs the installed programs where they expect to be, removes it and
# checks that nothing is left: package_test.sh SOURCE_DIR PACKAGE_TREE
set -euo pipefail
top=$1
tree=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "$*"; exit 1; }

"$top/scripts/package.sh" "$tree" > "$work/package.log" 2>&1 || { cat "$work/package.log"; exit 1; }
deb=$(ls "$tree"/*.deb)

# Errors and warnings fail; informational tags may stay.
lintian --fail-on error,warning "$deb" > "$work/lintian.log" 2>&1 ||
  { cat "$work/lintian.log"; fail "lintian rejects the package"; }

# Every library the package depends on is one this machine has.
dpkg-deb -f "$deb" Depends | tr ',' '\n' | sed -E 's/^ *//; s/ .*//' | while read -r dep; do
  dpkg-query -W -f='${Status}' "$dep" 2>/dev/null | grep -q 'install ok installed' ||
    fail "dependency $dep is not installed here"
done

root=$work/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status"
private_dpkg() {
  dpkg --root="$root" --force-not-root --force-script-chrootless --log=/dev/null "$@"
}
# The private root holds no other package, so its dependency check is the one above.
private_dpkg --force-depends -i "$deb" > "$work/install.log" 2>&1 ||
  { cat "$work/install.log"; exit 1; }

programs=(levplot lvljump cheatcfg fix16b fix15b)
for program in "${programs[@]}"; do
  for file in usr/bin/$program usr/share/man/man1/$program.1.gz; do
    [[ -f $root/$file ]] || fail "missing after install: $file"
  done
done
for file in usr/share/doomsuite/Modern.fon usr/share/doc/doomsuite/copyright \
  usr/share/doc/doomsuite/changelog.gz usr/share/icons/hicolor/scalable/apps/doomsuite.svg; do
  [[ -f $root/$file ]] || fail "missing after install: $file"
done
# The surfaces' modules, in the architecture's private folder of the package.
for module in window_surface terminal_surface; do
  compgen -G "$root/usr/lib/*-linux-gnu*/doomsuite/$module.so" > /dev/null ||
    fail "missing after install: usr/lib/<multiarch>/doomsuite/$module.so"
done
for entry in levplot lvljump; do
  desktop=$root/usr/share/applications/$entry.desktop
  desktop-file-validate "$desktop" || fail "$entry.desktop does not validate"
  grep -qx 'MimeType=application/x-doom-wad;' "$desktop" || fail "$entry.desktop opens no WAD"
  grep -qx "Exec=$entry %f" "$desktop" || fail "$entry.desktop does not pass the file"
done

# The installed programs run from /usr itself: a mount namespace of this test lays the private
# root's /usr over the machine's, which stays untouched and supplies the libraries and the WAD.
ran_installed=yes
if unshare -m true 2>/dev/null; then
  cp "$(dirname "$0")/installed_runs.sh" "$work/"
  unshare -m sh -c 'mount -t overlay overlay -o "lowerdir=$1/usr:/usr" /usr && exec "$2" "$3"' \
    sh "$root" "$work/installed_runs.sh" "$work" || fail "the installed programs failed"
else
  ran_installed=no
fi

private_dpkg --purge doomsuite > "$work/remove.log" 2>&1 || { cat "$work/remove.log"; exit 1; }
left=$(find "$root/usr" "$root/etc" -mindepth 1 2>/dev/null | head -5 || true)
[[ -z $left ]] || fail "left after removal: $left"
left=$(ls "$root/var/lib/dpkg/info" | grep doomsuite || true)
[[ -z $left ]] || fail "dpkg still knows: $left"

if [[ $ran_installed == no ]]; then
  echo "skipped: the installed programs were not run, since this machine gives no mount" \
       "namespace (unshare -m) to lay the package's /usr over the real one"
  exit 77
fi
echo "package is accepted, installs, runs and removes cleanly"
