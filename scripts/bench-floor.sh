#!/usr/bin/env bash
# Measures the viewer against its floor (bench/floor.c: the same reads, printed bytes and pixels,
# the least work), `--map` on a text map against bench/textmap_floor.c, the picture export against
# its floors (bench/svg_floor.c, bench/png_floor.c: the same files, the same pixels), --list
# against its floor (bench/list_floor.c: the same table from the same lumps), a zip against
# `unzip -p` and the same run on its WAD, the sixel encoder against its count before its one-pass
# rewrite, `--map` on the limit map in the Doom and the Hexen format against the floor's `--map`,
# a wheel notch's redraw of the terminal picture against the first drawing of its view, a
# label's instructions (the limit map's views less the same views of it unlabelled),
# and the small programs' start-up against an empty C++ program. Instructions come
# from valgrind's callgrind; CPU time is the median of interleaved runs. Prints one table, each
# ratio beside its goal, a block of rows for each build tree, then whether every floor's output
# (bytes printed, SVG bytes, PNG and viewer pixels) is the program's.
# bench-floor.sh [BUILD_DIR...]: with none, a Release and a RelWithDebInfo tree are built and
# measured. BENCH_RUNS sets the runs per median (15).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
runs=${BENCH_RUNS:-15}
freedoom=/usr/share/games/doom/freedoom1.wad
freedoom2=/usr/share/games/doom/freedoom2.wad
freedm=/usr/share/games/doom/freedm.wad
if [[ $# -eq 0 ]]; then
  "$top/scripts/setup-deps.sh"
  for type in Release RelWithDebInfo; do
    "$top/scripts/build.sh" "build-bench-${type,,}" -DCMAKE_BUILD_TYPE="$type" -DSUITE_BENCH=ON \
      -DSUITE_TESTS=OFF
  done
  set -- "$top/build-bench-release" "$top/build-bench-relwithdebinfo"
fi
trees=()
for tree in "$@"; do trees+=("$(cd "$tree" && pwd)"); done
for build in "${trees[@]}"; do
  for need in "$freedoom" "$freedoom2" "$freedm" "$build/bin/levplot" "$build/bench/levplot_floor" \
    "$build/bench/list_floor" "$build/bench/svg_floor" "$build/bench/png_floor" \
    "$build/bench/sixel_frame" "$build/bench/textmap_floor" "$build/bench/terminal_zoom" \
    "$build/share/doomsuite/Modern.fon" /usr/bin/compare /usr/bin/zip /usr/bin/unzip; do
    [[ -e $need ]] || { echo "bench-floor.sh: $need is missing" >&2; exit 1; }
  done
done

scratch=$(mktemp -d /tmp/suite-floor-XXXXXX)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"
unset DISPLAY WAYLAND_DISPLAY
generator=$(find "${trees[0]}/tools" -name make_big_wad -type f -perm -u+x | head -1)
"$generator" limit limit.wad >/dev/null
# The limit map less its labels, under a name as long, so that the two runs differ by the labels.
"$generator" unlabelled plain.wad >/dev/null
"$generator" directory 1000000 directory.wad >/dev/null
"$generator" oneline oneline.wad >/dev/null
"$generator" map 8192 grid8k.wad >/dev/null
"$generator" map 32767 grid32k.wad >/dev/null
"$generator" spread 200000 spread.wad >/dev/null
"$generator" textmap 32767 text32k.wad >/dev/null
"$generator" hexen hexen.wad >/dev/null

echo 0 >zero.in
for e in 1 2 3; do for m in 1 2 3 4 5 6 7 8 9; do printf '%d %d\n\n' "$e" "$m"; done; done >all.in
echo 0 >>all.in
for i in 1 2 3 4 5; do printf '1 1\n\n'; done >limit.in
echo 0 >>limit.in
printf '1 1\n\n0\n' >one.in
printf '\n\n' >keys.in

# The small programs start in an empty folder and stop at once: no DOOM.EXE, no argument.
small=(cheatcfg fix16b fix15b lvljump)
# The export's cases, each the viewer's (v-) and the floor's (f-), pictures in a folder of the name:
# SVG of both Freedoom files; PNG of both at 1024x768 and 4000x3000; PNG of grid maps of 8,192 and
# 32,767 lines (and as many things); SVG of 99 one-line maps after 200,000 other entries; PNG of
# the 32,767-line grid as a TEXTMAP.
exports=(svg1 svg2 png1 png2 big1 big2 grid8 grid32 spread text32)
wadOf() {
  case $1 in
    grid8) echo grid8k.wad ;; grid32) echo grid32k.wad ;; spread) echo spread.wad ;;
    text32) echo text32k.wad ;;
    *1) echo "$freedoom" ;; *) echo "$freedoom2" ;;
  esac
}
# Figures of this machine before the rewrites, on the same inputs (RelWithDebInfo): the sixel
# encoder's instructions on sixel_frame's picture, the bytes of freedoom1.wad's SVG files, and
# the PNG export at 1024x768 with zlib's level 6: its files' bytes on freedoom1.wad,
# freedoom2.wad and freedm.wad, its instructions on the first two.
sixelBefore=666443036
svgBytesBefore=5669591
pngBytesBefore=1406398
pngIrBefore=2566308659

# Everything below runs in one folder per tree, the generated files shared.
measureTree() { # build
  local build=$1 kind here
  kind=$(sed -n 's/^CMAKE_BUILD_TYPE:STRING=//p' "$build/CMakeCache.txt")
  kind=${kind:-RelWithDebInfo}
  here=$scratch/$kind
  mkdir -p "$here/quiet"
  cd "$here"
  ln -sf "$scratch"/*.wad "$scratch"/*.zip "$scratch"/*.in .
  cp "$build/share/doomsuite/Modern.fon" .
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
  for ((i = 0; i < ${#cases[@]}; i += 4)); do
    instructions "${cases[i]}" "${cases[i + 1]}" "${cases[i + 2]}" "${cases[i + 3]}"
  done
  instructions v-plain limit.in "$viewer" plain.wad
  smallPrograms instructions
  textRuns instructions
  ownMapRuns instructions
  exportRuns instructions
  listRuns instructions
  archiveRuns instructions
  zoomRuns
  # The encoder alone, collected inside encodeSixels.
  valgrind --tool=callgrind --callgrind-out-file=/dev/null --toggle-collect='encodeSixels*' \
    --log-file="$here/valgrind.log" "$build/bench/sixel_frame" >/dev/null 2>&1 || true
  sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$here/valgrind.log" >"$here/sixel.ir"
  for ((round = 0; round < runs; ++round)); do
    for ((i = 0; i < ${#cases[@]}; i += 4)); do
      cpuTime "${cases[i]}" "${cases[i + 1]}" "${cases[i + 2]}" "${cases[i + 3]}"
    done
    smallPrograms cpuTime
    textRuns cpuTime
    ownMapRuns cpuTime
    exportRuns cpuTime
    listRuns cpuTime
    archiveRuns cpuTime
  done
  printRows
  compareOutputs
  cd "$scratch"
}

exportRun() { # measure side case: side v or f
  local measure=$1 name=$2-$3 wad size=1024x768
  local dir=$here/pictures/$name
  wad=$(wadOf "$3")
  [[ $3 == big* ]] && size=4000x3000
  rm -rf "$dir"
  mkdir -p "$dir"
  case $2-$3 in
    v-svg* | v-spread) "$measure" "$name" /dev/null "$viewer" --svg "$dir" "$wad" ;;
    f-svg* | f-spread) "$measure" "$name" /dev/null "$build/bench/svg_floor" "$dir" "$wad" ;;
    v-*) "$measure" "$name" /dev/null "$viewer" --png "$dir" --size "$size" "$wad" ;;
    f-*) "$measure" "$name" /dev/null "$build/bench/png_floor" "$dir" "$size" "$wad" ;;
  esac
}
exportRuns() { # measure: every export case, the viewer's and the floor's in turn
  for e in "${exports[@]}"; do exportRun "$1" v "$e"; exportRun "$1" f "$e"; done
}
# An idgames-style zip of freedm.wad (the WAD and a text file), against its floor: the WAD
# unpacked by unzip -p into a file, then the same run on that file.
cp "$freedm" FREEDM.WAD
printf 'A deathmatch set.\n' >FREEDM.TXT
zip -q -9 freedm.zip FREEDM.TXT FREEDM.WAD
rm FREEDM.WAD FREEDM.TXT
unzip -p freedm.zip FREEDM.WAD >unzipped.wad
archiveRuns() { # measure: the unpacking into a file (for instructions, the run's own output)
  if [[ $1 == cpuTime ]]; then
    "$build/bench/cpu_time" /dev/null unpacked.wad /usr/bin/unzip -p freedm.zip FREEDM.WAD \
      >>a-unzip.cpu 2>/dev/null || true
  else
    "$1" a-unzip /dev/null /usr/bin/unzip -p freedm.zip FREEDM.WAD
  fi
  "$1" a-start zero.in "$viewer" freedm.zip
  "$1" a-start-wad zero.in "$viewer" unzipped.wad
  rm -rf pictures/a-png pictures/a-png-wad
  "$1" a-png /dev/null "$viewer" --png pictures/a-png freedm.zip
  "$1" a-png-wad /dev/null "$viewer" --png pictures/a-png-wad unzipped.wad
}

instructions() { # name input program [argument]
  local name=$1 input=$2
  shift 2
  valgrind --tool=callgrind --callgrind-out-file=/dev/null --log-file="$here/valgrind.log" \
    "$@" <"$input" >"$here/$name.out" 2>/dev/null || true
  sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$here/valgrind.log" >"$here/$name.ir"
}

cpuTime() { # name input program [argument]
  local name=$1 input=$2
  shift 2
  "$build/bench/cpu_time" "$input" /dev/null "$@" >>"$here/$name.cpu" 2>/dev/null || true
}

textRuns() { # measure: `--map` on the TEXTMAP, the viewer's and the floor's
  "$1" v-text zero.in "$viewer" --map MAP01 text32k.wad
  "$1" f-text zero.in "$build/bench/textmap_floor" MAP01 text32k.wad
}
# --map on the limit map in the Doom format and in the Hexen format (MAP01), each against the
# floor's --map: whole runs, start-up included.
ownMaps=(E1M1 limit.wad MAP01 hexen.wad)
ownMapRuns() { # measure: each map by the viewer and by the floor
  for ((i = 0; i < ${#ownMaps[@]}; i += 2)); do
    "$1" "v-map-${ownMaps[i]}" keys.in "$viewer" --map "${ownMaps[i]}" "${ownMaps[i + 1]}"
    "$1" "f-map-${ownMaps[i]}" keys.in "$floor" --map "${ownMaps[i]}" "${ownMaps[i + 1]}"
  done
}
smallPrograms() { # measure: the small programs, then the empty one
  for p in "${small[@]}"; do (cd quiet && "$1" "$p" /dev/null "$build/bin/$p"); done
  (cd quiet && "$1" empty /dev/null "$empty")
}
# --list on the two files of the goal, the viewer's (v-) and the floor's (f-).
lists=(list2 listdm)
listRuns() { # measure
  local e wad
  for e in "${lists[@]}"; do
    wad=$freedoom2
    [[ $e == listdm ]] && wad=$freedm
    "$1" "v-$e" /dev/null "$viewer" --list "$wad"
    "$1" "f-$e" /dev/null "$build/bench/list_floor" --list "$wad"
  done
}
# A wheel notch's redraw of the terminal picture, and the first drawing of the same view.
zoomRuns() {
  local picture kind collect
  for picture in braille sixels; do
    for kind in step first; do
      collect=$([[ $kind == step ]] && echo zoomStep || echo firstDrawing)
      valgrind --tool=callgrind --callgrind-out-file=/dev/null --toggle-collect="*::$collect*" \
        --log-file="$here/valgrind.log" "$build/bench/terminal_zoom" "$picture" "$kind" \
        >/dev/null 2>&1 || true
      sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$here/valgrind.log" >"$here/zoom-$picture-$kind.ir"
    done
  done
}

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

# row text, viewer instructions, floor instructions, viewer CPU, floor CPU, instruction goal,
# CPU goal ("-" for none); the tree's build type first.
row() {
  awk -v kind="$kind" -v what="$1" -v vi="$2" -v fi="$3" -v vc="$4" -v fc="$5" -v gi="$6" -v gc="$7" 'BEGIN {
    # A count that is missing or not above 0 is a run that failed, never a goal met.
    measured = vi > 0 && fi > 0
    ri = measured ? vi / fi : 0; rc = (fc > 0) ? vc / fc : 0
    mi = (gi == "-") ? "" : (!measured ? " NOT MEASURED" : ri <= gi ? " met" : " NOT MET")
    mc = (gc == "-") ? "" : (!(vc > 0 && fc > 0) ? " NOT MEASURED" : rc <= gc ? " met" : " NOT MET")
    printf "| %s | %s | %.2f x (%.2f M / %.2f M) | %s%s | %.2f x (%.2f ms / %.2f ms) | %s%s |\n",
      kind, what, ri, vi / 1e6, fi / 1e6, (gi == "-") ? "-" : "<= " gi, mi,
      rc, vc / 1000, fc / 1000, (gc == "-") ? "-" : "<= " gc, mc }'
}
work() { # viewer run, its start-up, floor run, its start-up: map work = run - start-up
  echo "$(( $(ir "$1") - $(ir "$2") )) $(( $(ir "$3") - $(ir "$4") ))" \
    "$(awk -v a="$(median "$1")" -v b="$(median "$2")" 'BEGIN { print a - b }')" \
    "$(awk -v a="$(median "$3")" -v b="$(median "$4")" 'BEGIN { print a - b }')"
}
sumIr() { local total=0 n; for n in "$@"; do total=$((total + $(ir "$n"))); done; echo "$total"; }
sumCpu() { local n; for n in "$@"; do median "$n"; done | awk '{ t += $1 } END { print t }'; }
exportRow() { # text goal case...: the viewer's cases against the floor's, summed
  local what=$1 goal=$2 v=() f=() e
  shift 2
  for e in "$@"; do v+=("v-$e"); f+=("f-$e"); done
  row "$what" "$(sumIr "${v[@]}")" "$(sumIr "${f[@]}")" "$(sumCpu "${v[@]}")" "$(sumCpu "${f[@]}")" "$goal" -
}
before() { # text now before goal unit [what the figure before is]
  awk -v kind="$kind" -v what="$1" -v now="$2" -v was="$3" -v goal="$4" -v unit="$5" \
    -v then="${6:-before}" 'BEGIN {
    measured = now > 0 && was > 0; r = measured ? now / was : 0; scale = 1e6
    printf "| %s | %s | %.2f x (%.2f %s / %.2f %s %s) | <= %s%s | | |\n", kind, what, r,
      now / scale, unit, was / scale, unit, then, goal,
      !measured ? " NOT MEASURED" : (r <= goal) ? " met" : " NOT MET" }'
}
archiveRow() { # text, the run on the zip, the same run on the unpacked WAD
  row "$1" "$(ir "$2")" "$(($(ir a-unzip) + $(ir "$3")))" "$(median "$2")" \
    "$(awk -v a="$(median a-unzip)" -v b="$(median "$3")" 'BEGIN { print a + b }')" 1.1 -
}
bytesOf() { cat "$@" | wc -c; }
# The labelled lines of the limit map (specials 11, 51 and 77: 3 of every 5 of its 32,767 lines)
# in its 5 views.
limitLabels=98300
labelRow() { # what a label costs: the limit map's views less the same views of it unlabelled
  awk -v kind="$kind" -v with="$(ir v-limit)" -v without="$(ir v-plain)" -v labels="$limitLabels" \
    -v goal=60 'BEGIN {
    measured = with > 0 && without > 0; each = (with - without) / labels
    printf "| %s | instructions a label, limit map viewed 5 times, against it unlabelled | %.1f (%.2f M / %d labels) | <= %d%s | | |\n",
      kind, each, (with - without) / 1e6, labels, goal,
      !measured ? " NOT MEASURED" : (each <= goal) ? " met" : " NOT MET" }'
}

printRows() {
  local a b c d
  row "start-up and quit (\`0\`) on freedoom1.wad" "$(ir v-start)" "$(ir f-start)" \
    "$(median v-start)" "$(median f-start)" 4 -
  read -r a b c d <<<"$(work v-maps v-start f-maps f-start)"
  row "map work, the 27 maps of freedoom1.wad in one process" "$a" "$b" "$c" "$d" 1.3 1.3
  read -r a b c d <<<"$(work v-limit v-limit0 f-limit f-limit0)"
  row "map work, the limit map viewed 5 times" "$a" "$b" "$c" "$d" 1.15 1.15
  labelRow
  read -r a b c d <<<"$(work v-dir v-one0 f-dir f-one0)"
  row "directory walk, 1,000,000 entries" "$a" "$b" "$c" "$d" 1.3 1.3
  local m
  for ((i = 0; i < ${#ownMaps[@]}; i += 2)); do
    m=${ownMaps[i]}
    row "\`--map $m\` on the limit map$([[ $m == MAP* ]] && echo ' in the Hexen format'), whole run" \
      "$(ir "v-map-$m")" "$(ir "f-map-$m")" "$(median "v-map-$m")" "$(median "f-map-$m")" 1.2 -
  done
  for p in "${small[@]}"; do
    row "\`$p\` start-up, against an empty C++ program" "$(ir "$p")" "$(ir empty)" \
      "$(median "$p")" "$(median empty)" 1.5 -
  done
  row "\`--map\` on a 32,767-record TEXTMAP (picture and statistics)" "$(ir v-text)" "$(ir f-text)" \
    "$(median v-text)" "$(median f-text)" 1.5 1.5
  exportRow "\`--png\` at 1024x768 of a 32,767-record TEXTMAP" 1.3 text32
  exportRow "\`--svg\`, every map of freedoom1.wad and freedoom2.wad" 1.1 svg1 svg2
  exportRow "\`--svg\`, 99 one-line maps after 200,000 other entries" 1.3 spread
  exportRow "\`--png\` at 1024x768, every map of freedoom1.wad and freedoom2.wad" 1.05 png1 png2
  exportRow "\`--png\` at 4000x3000, every map of freedoom1.wad and freedoom2.wad" 1.05 big1 big2
  row "\`--png\`, cost of the lines from 8,192 to 32,767 (and as many things)" \
    "$(($(ir v-grid32) - $(ir v-grid8)))" "$(($(ir f-grid32) - $(ir f-grid8)))" \
    "$(awk -v a="$(median v-grid32)" -v b="$(median v-grid8)" 'BEGIN { print a - b }')" \
    "$(awk -v a="$(median f-grid32)" -v b="$(median f-grid8)" 'BEGIN { print a - b }')" 1.2 -
  exportRow "\`--list\`, freedoom2.wad and freedm.wad, whole runs" 1.3 "${lists[@]}"
  archiveRow "start-up and quit on a zip of freedm.wad, against \`unzip -p\` and the same on the WAD" \
    a-start a-start-wad
  archiveRow "\`--png\`, every map of a zip of freedm.wad, against \`unzip -p\` and the same on the WAD" \
    a-png a-png-wad
  before "sixel encoding of a 1920x1080 frame of lines in every colour, against the encoder before" \
    "$(ir sixel)" "$sixelBefore" 0.3 M
  before "one wheel notch's redraw of a 200x60 braille picture, against the first drawing of its view" \
    "$(ir zoom-braille-step)" "$(ir zoom-braille-first)" 1.1 M "first"
  before "one wheel notch's redraw of a 1920x1080 sixel picture, against the first drawing of its view" \
    "$(ir zoom-sixels-step)" "$(ir zoom-sixels-first)" 1.1 M "first"
  before "SVG bytes, every map of freedoom1.wad, against the files before" \
    "$(bytesOf "$here"/pictures/v-svg1/*.svg)" "$svgBytesBefore" 0.75 MB
  rm -rf "$here/pictures/dm" && mkdir -p "$here/pictures/dm"
  "$viewer" --png "$here/pictures/dm" "$freedm" >/dev/null 2>&1 || true
  before "PNG bytes at 1024x768, every map of freedoom1.wad, freedoom2.wad and freedm.wad, against zlib's level 6" \
    "$(bytesOf "$here"/pictures/v-png1/*.png "$here"/pictures/v-png2/*.png "$here"/pictures/dm/*.png)" \
    "$pngBytesBefore" 0.88 MB
  before "\`--png\` at 1024x768 of freedoom1.wad and freedoom2.wad, instructions against zlib's level 6" \
    "$(sumIr v-png1 v-png2)" "$pngIrBefore" 1.5 M
  local oneKiB limitKiB vertexKiB=64 # the limit map's 16383 vertices of 4 bytes
  oneKiB=$(peak oneline.wad one.in)
  limitKiB=$(peak limit.wad one.in)
  local growth=$((limitKiB - oneKiB)) bound=$((vertexKiB + 16))
  printf '| %s | peak resident set growth, one-line map to limit map | %+d KiB (%d to %d KiB) | <= %d KiB (vertex buffer %d + 16)%s | | |\n' \
    "$kind" "$growth" "$oneKiB" "$limitKiB" "$bound" "$vertexKiB" "$([[ $growth -le $bound ]] && echo " met" || echo " NOT MET")"
}

# Every floor's output against the program's: the viewer's printed bytes and pixels (the
# floor's pictures against the export's at the viewer's 640x480, which draws as the viewer
# does), and the export's lines printed, SVG bytes and PNG pixels.
pixelsAlike() { # picture twin
  [[ $(compare -metric AE "$1" "$2" null: 2>&1) == 0 ]]
}
compareOutputs() {
  local same=same pictures=same viewed=same tables=same ownMap=same
  for ((i = 0; i < ${#cases[@]}; i += 8)); do
    cmp -s "${cases[i]}.out" "${cases[i + 4]}.out" || same="DIFFERENT (${cases[i]})"
  done
  cmp -s v-text.out f-text.out || same="DIFFERENT (v-text)"
  # The unlabelled limit map prints what the limit map does: its runs differ by the labels alone.
  cmp -s <(sed 's/plain\.wad/limit.wad/' v-plain.out) v-limit.out || same="DIFFERENT (v-plain)"
  for e in "${lists[@]}"; do
    cmp -s "v-$e.out" "f-$e.out" || tables="DIFFERENT ($e)"
  done
  # --map: the bytes printed, and the floor's picture against the export's of the same map.
  local m
  for ((i = 0; i < ${#ownMaps[@]}; i += 2)); do
    m=${ownMaps[i]}
    cmp -s "v-map-$m.out" "f-map-$m.out" || ownMap="DIFFERENT (--map $m bytes)"
    rm -rf "$here/viewed" && mkdir -p "$here/viewed/floor" "$here/viewed/export"
    "$floor" --map "$m" "${ownMaps[i + 1]}" "$here/viewed/floor" <keys.in >/dev/null 2>&1 || true
    "$viewer" --png "$here/viewed/export" --size 640x480 "${ownMaps[i + 1]}" >/dev/null 2>&1 || true
    pixelsAlike "$here/viewed/export/$m.png" "$here/viewed/floor/$m.ppm" ||
      ownMap="DIFFERENT (--map $m pixels)"
  done
  local wad input file twin
  for wad in "$freedoom" limit.wad; do
    input=all.in
    [[ $wad == limit.wad ]] && input=one.in
    rm -rf "$here/viewed" && mkdir -p "$here/viewed/floor" "$here/viewed/export"
    "$floor" "$wad" "$here/viewed/floor" <"$input" >/dev/null 2>&1 || true
    "$viewer" --png "$here/viewed/export" --size 640x480 "$wad" >/dev/null 2>&1 || true
    for file in "$here/viewed/export"/*.png; do
      twin=$here/viewed/floor/$(basename "$file" .png).ppm
      [[ ${file##*/} == E[1-3]M[1-9].png ]] || continue
      pixelsAlike "$file" "$twin" || viewed="DIFFERENT (${file##*/}, ${wad##*/})"
    done
  done
  for e in "${exports[@]}"; do
    cmp -s "v-$e.out" "f-$e.out" || pictures="DIFFERENT (lines printed, $e)"
    for file in "$here/pictures/v-$e"/*; do
      twin=$here/pictures/f-$e/${file##*/}
      if [[ $e == svg* || $e == spread ]]; then
        cmp -s "$file" "$twin" || pictures="DIFFERENT (${file##*/}, $e)"
      elif ! pixelsAlike "$file" "$twin"; then
        pictures="DIFFERENT (${file##*/}, $e)"
      fi
    done
  done
  verdicts+=("$kind: levplot's and the floor's output: $same bytes; the viewer's and the floor's pictures: $viewed pixels")
  verdicts+=("$kind: the export's and its floors' pictures: $pictures (SVG bytes, PNG pixels, lines printed)")
  verdicts+=("$kind: --list's and its floor's tables: $tables bytes")
  verdicts+=("$kind: --map's and the floor's --map, Doom and Hexen limit maps: $ownMap (bytes printed, pixels)")
}

verdicts=()
echo "| build | work | instructions, levplot / floor | goal | CPU time, levplot / floor | goal |"
echo "|---|---|---|---|---|---|"
for build in "${trees[@]}"; do measureTree "$build"; done
echo
printf '%s\n' "${verdicts[@]}"
