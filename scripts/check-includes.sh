#!/bin/sh
# Checks the include graph of the tracked sources: every arrow points down the layers below, no
# header includes itself through others, and a screen/ library's headers outside its include/
# are included only from inside it. Prints each fault; exit status 1 when there is one.
# Usage: scripts/check-includes.sh [REPO]   (the tree this script lies in unless told)
set -eu
cd "${1:-$(dirname "$0")/..}"
if ! git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    echo "skipped: git reads no checkout at $(pwd) (none there, or not trusted), so the tracked sources are unknown"
    exit 77
fi

git ls-files '*.c' '*.cpp' '*.h' | xargs grep -H '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' |
awk '
# The layers, lowest first; a file may include only from its own folder or a lower layer.
function layer(room) {
    if (room ~ /^(fileio|wad|cli|screen|screen\/fonts\/layout)$/) return 0
    if (room ~ /^screen\/(text|fonts)$/) return 1
    if (room == "screen/graphics") return 2
    if (room ~ /^(levplot|lvljump|cheatcfg|fixbeta|tools\/wadwriter)$/) return 3
    if (room ~ /^tools\//) return 4
    if (room == "tests/support") return 5
    if (room ~ /^(tests|fuzz|bench)$/) return 6
    return -1
}
# The folder a file belongs to: screen/ and tools/ by their libraries, tests/ apart from its support.
function roomOf(path,    parts, n) {
    n = split(path, parts, "/")
    if (path ~ /^screen\/fonts\/layout\//) return "screen/fonts/layout"
    if (parts[1] == "screen") return (n > 2) ? "screen/" parts[2] : "screen"
    if (parts[1] == "tools") return "tools/" parts[2]
    if (path ~ /^tests\/support\//) return "tests/support"
    return parts[1]
}
# A header is private when it sits in a screen/ library outside that library'"'"'s include/.
function privateRoom(path,    parts) {
    split(path, parts, "/")
    if (parts[1] != "screen" || path == "screen/screen.h" || path ~ /^screen\/[^\/]+\/include\// || path ~ /^screen\/fonts\/layout\//)
        return ""
    return roomOf(path)
}
function visit(file,    i, next_) {
    state[file] = 1
    for (i = 1; i <= edgeCount[file]; ++i) {
        next_ = edge[file, i]
        if (state[next_] == 1) {
            print "cycle: " file " includes " next_ ", which includes it again"
            ++faults
        } else if (state[next_] == 0) {
            visit(next_)
        }
    }
    state[file] = 2
}
{
    colon = index($0, ":")
    from = substr($0, 1, colon - 1)
    rest = substr($0, colon + 1)
    sub(/^[^"]*"/, "", rest)
    sub(/".*/, "", rest)
    froms[from] = 1
    wanted[from, ++wantCount[from]] = rest
}
END {
    while (("git ls-files \"*.h\"" | getline header) > 0) {
        base = header
        sub(/.*\//, "", base)
        headerAt[base] = header
    }
    for (from in froms) {
        for (i = 1; i <= wantCount[from]; ++i) {
            name = wanted[from, i]
            base = name
            sub(/.*\//, "", base)
            if (!(base in headerAt)) continue   # made by the build
            to = headerAt[base]
            edge[from, ++edgeCount[from]] = to
            fromRoom = roomOf(from)
            toRoom = roomOf(to)
            if (fromRoom == toRoom) continue
            if (layer(fromRoom) < 0 || layer(toRoom) < 0) {
                print "unknown folder: " from " includes " to
                ++faults
            } else if (layer(fromRoom) <= layer(toRoom)) {
                print "upward or sideways: " from " includes " to
                ++faults
            }
            hidden = privateRoom(to)
            if (hidden != "" && hidden != fromRoom) {
                print "private: " from " includes " to ", internal to " hidden "/"
                ++faults
            }
        }
    }
    for (from in froms) if (state[from] == 0) visit(from)
    exit faults > 0
}'
