#!/usr/bin/env bash
# Builds the Debian package: package.sh [DIR]; DIR (default build-deb) is a tree of its own,
# configured for the prefix /usr with Debian's build flags, and the .deb is left in it.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-build-deb}
[[ $dir = /* ]] || dir="$top/$dir"
cd "$top" # the flags map this folder to ".", so no build path lands in the programs
# Debian's flags for a package, every hardening option included.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
if [[ ! -f $dir/CMakeCache.txt ]]; then
  cmake -S "$top" -B "$dir" -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_BUILD_TYPE=None -DSUITE_TESTS=OFF \
    -DCMAKE_C_FLAGS="$(dpkg-buildflags --get CFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
    -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
    -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" \
    -DCMAKE_MODULE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
fi
cmake --build "$dir" --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
rm -f "$dir"/*.deb
(cd "$dir" && cpack >/dev/null)
ls "$dir"/*.deb
