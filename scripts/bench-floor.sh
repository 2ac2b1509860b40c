#!/usr/bin/env bash
# Measures the viewer against its floor (bench/floor.c: the same reads and printed bytes, the
# least work) and the small programs' start-up against an empty C++ program. Instructions come
# from valgrind's callgrind; CPU time is the median of interleaved runs. Prints one table, each
# ratio beside its goal. bench-floor.sh [BUILD_DIR]; BENCH_RUNS sets the runs per median (15).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$top/build}" && pwd)
runs=${BENCH_RUNS:-15}
freedoom=/usr/share/games/doom/freedoom1.wad
if [[ $# -eq 0 ]]; then
  "$top/scripts/setup-deps.sh"
  "$top/scripts/build.sh" build -DSUITE_BENCH=ON
fi
for need in "$freedoom" "$build/bin/levplot" "$build/bench/levplot_floor" "$build/share/doomsuite/Modern.fon"; do
  [[ -e $need ]] || { echo "bench-floor.sh: $need is missing" >&2; exit 1; }
done

scratch=$(mktemp -d /tmp/suite-floor-XXXXXX)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"
mkdir quiet
cp "$build/share/doomsuite/Modern.fon" .
unset DISPLAY WAYLAND_DISPLAY
generator=$(find "$build/tools" -name make_big_wad -type f -perm -u+x | head -1)
"$generator" limit limit.wad >/dev/null
"$generator" directory 1000000 directory.wad >/dev/null
"$generator" oneline oneline.wad >/dev/null

echo 0 >zero.in
for e in 1 2 3; do for m in 1 2 3 4 5 6 7 8 9; do printf '%d %d\n\n' "$e" "$m"; done; done >all.in
echo 0 >>all.in
for i in 1 2 3 4 5; do printf '1 1\n\n'; done >limit.in
echo 0 >>limit.in

viewer=$build/bin/levplot
floor=$build/bench/levplot_floor
empty=$build/bench/empty_program
# name, input, program, argument: the viewer's cases each with the floor's twin.
cases=(
  v-start zero.in "$viewer" "$freedoom"      f-start zero.in "$floor" "$freedoom"
  v-maps all.in "$viewer" "$freedoom"        f-maps all.in "$floor" "$freedoom"
  v-limit0 zero.in "$viewer" limit.wad       f-limit0 zero.in "$floor" limit.wad
  v-limit limit.in "$viewer" limit.wad       f-limit limit.in "$floor" limit.wad
  v-one0 zero.in "$viewer" oneline.wad       f-one0 zero.in "$floor" oneline.wad
  v-dir zero.in "$viewer" directory.wad      f-dir zero.in "$floor" directory.wad
)
# The small programs start in an empty folder and stop at once: no DOOM.EXE, no argument.
small=(cheatcfg fix16b fix15b lvljump)

instructions() { # name input program [argument]
  local name=$1 input=$2
  shift 2
  valgrind --tool=callgrind --callgrind-out-file=/dev/null --log-file="$scratch/valgrind.log" \
    "$@" <"$input" >"$scratch/$name.out" 2>/dev/null || true
  sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$scratch/valgrind.log" >"$scratch/$name.ir"
}

cpuTime() { # name input program [argument]
  local name=$1 input=$2
  shift 2
  "$build/bench/cpu_time" "$input" /dev/null "$@" >>"$scratch/$name.cpu" 2>/dev/null || true
}

for ((i = 0; i < ${#cases[@]}; i += 4)); do
  instructions "${cases[i]}" "${cases[i + 1]}" "${cases[i + 2]}" "${cases[i + 3]}"
done
smallPrograms() { # measure: the small programs, then the empty one
  for p in "${small[@]}"; do (cd quiet && "$1" "$p" /dev/null "$build/bin/$p"); done
  (cd quiet && "$1" empty /dev/null "$empty")
}
smallPrograms instructions
for ((round = 0; round < runs; ++round)); do
  for ((i = 0; i < ${#cases[@]}; i += 4)); do
    cpuTime "${cases[i]}" "${cases[i + 1]}" "${cases[i + 2]}" "${cases[i + 3]}"
  done
  smallPrograms cpuTime
done

median() { sort -n "$1.cpu" | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
ir() { cat "$1.ir"; }

# Peak resident memory, least of five runs each, through every map of the file. The address
# space is not randomised: where the libraries land changes which of their pages fault in.
fixedLayout=()
setarch -R true 2>/dev/null && fixedLayout=(setarch -R)
peak() { # wad input
  local least=
  for _ in 1 2 3 4 5; do
    "${fixedLayout[@]}" /usr/bin/time -f %M -o peak.txt "$viewer" "$1" <"$2" >/dev/null 2>&1 || true
    local kib
    kib=$(cat peak.txt)
    [[ -z $least || $kib -lt $least ]] && least=$kib
  done
  echo "$least"
}
printf '1 1\n\n0\n' >one.in
oneKiB=$(peak oneline.wad one.in)
limitKiB=$(peak limit.wad one.in)
vertexKiB=64 # the limit map's 16383 vertices of 4 bytes

# row text, viewer instructions, floor instructions, viewer CPU, floor CPU, instruction goal,
# CPU goal ("-" for none).
row() {
  awk -v what="$1" -v vi="$2" -v fi="$3" -v vc="$4" -v fc="$5" -v gi="$6" -v gc="$7" 'BEGIN {
    ri = vi / fi; rc = (fc > 0) ? vc / fc : 0
    mi = (gi == "-") ? "" : (ri <= gi ? " met" : " NOT MET")
    mc = (gc == "-") ? "" : (rc <= gc ? " met" : " NOT MET")
    printf "| %s | %.2f x (%.2f M / %.2f M) | %s%s | %.2f x (%.2f ms / %.2f ms) | %s%s |\n",
      what, ri, vi / 1e6, fi / 1e6, (gi == "-") ? "-" : "<= " gi, mi,
      rc, vc / 1000, fc / 1000, (gc == "-") ? "-" : "<= " gc, mc }'
}
work() { # viewer run, its start-up, floor run, its start-up: map work = run - start-up
  echo "$(( $(ir "$1") - $(ir "$2") )) $(( $(ir "$3") - $(ir "$4") ))" \
    "$(awk -v a="$(median "$1")" -v b="$(median "$2")" 'BEGIN { print a - b }')" \
    "$(awk -v a="$(median "$3")" -v b="$(median "$4")" 'BEGIN { print a - b }')"
}

echo "| work | instructions, levplot / floor | goal | CPU time, levplot / floor | goal |"
echo "|---|---|---|---|---|"
row "start-up and quit (\`0\`) on freedoom1.wad" "$(ir v-start)" "$(ir f-start)" \
  "$(median v-start)" "$(median f-start)" 4 -
read -r a b c d <<<"$(work v-maps v-start f-maps f-start)"
row "map work, the 27 maps of freedoom1.wad in one process" "$a" "$b" "$c" "$d" 1.3 1.3
read -r a b c d <<<"$(work v-limit v-limit0 f-limit f-limit0)"
row "map work, the limit map viewed 5 times" "$a" "$b" "$c" "$d" 1.3 1.3
read -r a b c d <<<"$(work v-dir v-one0 f-dir f-one0)"
row "directory walk, 1,000,000 entries" "$a" "$b" "$c" "$d" 1.3 1.3
for p in "${small[@]}"; do
  row "\`$p\` start-up, against an empty C++ program" "$(ir "$p")" "$(ir empty)" \
    "$(median "$p")" "$(median empty)" 1.5 -
done
growth=$((limitKiB - oneKiB))
bound=$((vertexKiB + 16))
printf '| peak resident set growth, one-line map to limit map | %+d KiB (%d to %d KiB) | <= %d KiB (vertex buffer %d + 16)%s | | |\n' \
  "$growth" "$oneKiB" "$limitKiB" "$bound" "$vertexKiB" "$([[ $growth -le $bound ]] && echo " met" || echo " NOT MET")"
same=same
for ((i = 0; i < ${#cases[@]}; i += 8)); do
  cmp -s "${cases[i]}.out" "${cases[i + 4]}.out" || same="DIFFERENT (${cases[i]})"
done
echo
echo "levplot's and the floor's output: $same bytes"
