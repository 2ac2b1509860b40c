#!/bin/sh
# Checks the include graph of the tracked sources against the layer table of HACKING.md: each
# include is one its folder's row allows, no header includes itself through others, and a
# screen/ library's headers outside its include/ are included only from inside it. Prints each
# fault; exit status 1 when there is one.
# Usage: scripts/check-includes.sh [REPO]   (the tree this script lies in unless told)
set -eu
cd "${1:-$(dirname "$0")/..}"
if ! git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    echo "skipped: git reads no checkout at $(pwd) (none there, or not trusted), so the tracked sources are unknown"
    exit 77
fi
[ -f HACKING.md ] || { echo "no HACKING.md at $(pwd): no layer table to check against"; exit 1; }

git ls-files '*.c' '*.cpp' '*.h' | xargs grep -H '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' |
awk '
# The folder a file belongs to, as the table names it: screen/, levplot/ and tools/ by their
# libraries, tests/ apart from its support.
function roomOf(path,    parts, n) {
    n = split(path, parts, "/")
    if (path == "screen/screen.h") return path
    if (path ~ /^screen\/fonts\/layout\//) return "screen/fonts/layout"
    if (parts[1] == "screen" && n > 2) return "screen/" parts[2]
    if (parts[1] == "tools" && n > 2) return "tools/" parts[2]
    if (parts[1] == "levplot" && n > 2) return "levplot/" parts[2]
    if (path ~ /^tests\/support\//) return "tests/support"
    if (parts[1] == "tests" && n > 2) return "tests/<component>"
    return parts[1]
}
# A header is private when it sits in a screen/ library outside that library'"'"'s include/.
function privateRoom(path) {
    if (path !~ /^screen\/[^\/]+\// || path ~ /^screen\/[^\/]+\/include\// || path ~ /^screen\/fonts\/layout\//)
        return ""
    return roomOf(path)
}
# The names in backquotes of one table cell, trailing slashes dropped, into list; their count.
function quoted(cell, list,    n, name) {
    n = 0
    while (match(cell, /`[^`]+`/)) {
        name = substr(cell, RSTART + 1, RLENGTH - 2)
        sub(/\/$/, "", name)
        list[++n] = name
        cell = substr(cell, RSTART + RLENGTH)
    }
    return n
}
# One row of the table: the folders of its first cell may include those of its last.
function readRow(line,    cells, count, folders, nf, targets, nt, i, j, r) {
    count = split(line, cells, "|")
    nf = quoted(cells[2], folders)
    nt = quoted(cells[count - 1], targets)
    for (i = 1; i <= nf; ++i) {
        known[folders[i]] = 1
        if (cells[count - 1] ~ /anything above/)
            for (r = 1; r <= rowCount; ++r) allowed[folders[i], ++allowedCount[folders[i]]] = rows[r]
        for (j = 1; j <= nt; ++j) allowed[folders[i], ++allowedCount[folders[i]]] = targets[j]
    }
    for (i = 1; i <= nf; ++i) rows[++rowCount] = folders[i]
}
# A name of the table covers its folder and every folder inside it.
function mayInclude(fromRoom, toRoom,    i, name) {
    for (i = 1; i <= allowedCount[fromRoom]; ++i) {
        name = allowed[fromRoom, i]
        if (toRoom == name || index(toRoom, name "/") == 1) return 1
    }
    return 0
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
FNR == NR {
    if ($0 ~ /^\| *`/) readRow($0)
    next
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
            if (!(fromRoom in known)) {
                print "unknown folder: " from " is in " fromRoom "/, which the table of HACKING.md does not list"
                ++faults
            } else if (!mayInclude(fromRoom, toRoom)) {
                print "not allowed: " from " includes " to ": the row of " fromRoom "/ in HACKING.md does not name " toRoom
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
}' HACKING.md -
