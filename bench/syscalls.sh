#!/usr/bin/env bash
# Counts, with strace, the system calls through which the editors touch DOOM.EXE: how many
# writes, how many bytes written, and where. Usage: bench/syscalls.sh BUILD_BIN_DIR
set -euo pipefail
bin=$(cd "${1:-build/bin}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# A 1.6beta executable: its exact length, 9 weapons in the 12-byte stretch at 468648.
make_exe() {
  head -c 658469 /dev/zero > DOOM.EXE
  printf '\xb9\x09\x00\x00\x00\xc7\x40\xb0\x02\x00\x00\x00' |
    dd of=DOOM.EXE bs=1 seek=468648 conv=notrunc status=none
}

# Prints the calls on the file's descriptor, then a summary line.
report() {
  local name=$1 log=$2
  local fd
  fd=$(grep -E 'openat\(.*"DOOM.EXE"' "$log" | grep -vE '= -1' | sed -E 's/.*= ([0-9]+)$/\1/' | tail -1)
  local calls writes bytes last
  # Only what follows the last open of DOOM.EXE: the loader used the same number before.
  last=$(grep -nE 'openat\(.*"DOOM.EXE"' "$log" | tail -1 | cut -d: -f1)
  calls=$(awk -v from="$last" 'NR > from' "$log" | grep -E "^[a-z0-9_]+\($fd[,)]" || true)
  writes=$(grep -cE '^(write|pwrite64)\('"$fd," <<<"$calls" || true)
  bytes=$(grep -E '^(write|pwrite64)\('"$fd," <<<"$calls" | awk '{s += $NF} END {print s + 0}')
  echo "$name: $(grep -cE 'openat\(.*"DOOM.EXE"' "$log") opens of DOOM.EXE; on the last one: $writes write(s), ${bytes:-0} byte(s)"
  grep -E '^(lseek|pread64|write|pwrite64|fsync|ftruncate)\('"$fd[,)]" <<<"$calls" | sed 's/^/    /'
}

make_exe
printf '18\nE' | strace -o cheatcfg.log -e trace=openat,lseek,read,pread64,write,pwrite64,fsync,ftruncate,close \
  "$bin/cheatcfg" > /dev/null
report "cheatcfg, weapons 9 -> 8, E" cheatcfg.log

make_exe
printf 'y\n' | strace -o fix16b.log -e trace=openat,lseek,read,pread64,write,pwrite64,fsync,ftruncate,close \
  "$bin/fix16b" > /dev/null
report "fix16b" fix16b.log
