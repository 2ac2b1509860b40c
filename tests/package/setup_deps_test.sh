#!/usr/bin/env bash
# scripts/setup-deps.sh against a dpkg database of its own (DPKG_ADMINDIR), with stand-ins for
# apt-get and sudo that record their calls: a package unpacked and configured counts, its
# triggers pending or awaited too; the missing ones are installed as root, through sudo, or named
# when neither can be. setup_deps_test.sh SOURCE_DIR
set -euo pipefail
top=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work" # readable by the user the runs without root are made as
fail() { echo "$*"; exit 1; }
mapfile -t wanted < <(grep -v -e '^#' -e '^$' "$top/scripts/packages.txt")

# The tools the script needs, and nothing else of the machine's: no sudo unless a case adds one.
mkdir "$work/tools" "$work/bin" "$work/sudo"
for tool in env bash dirname grep id dpkg-query; do
  ln -s "$(command -v "$tool")" "$work/tools/$tool"
done
cat > "$work/bin/apt-get" <<STANDIN
#!/bin/sh
echo "apt-get \$*" >> "$work/calls"
STANDIN
cat > "$work/sudo/sudo" <<STANDIN
#!/bin/sh
echo "sudo \$*" >> "$work/calls"
exec "\$@"
STANDIN
chmod 755 "$work/bin/apt-get" "$work/sudo/sudo"

# A database in which each wanted package has the state given by state_of, or none for "absent".
write_status() {
  mkdir -p "$work/dpkg/updates"
  : > "$work/dpkg/status"
  local pkg state
  for pkg in "${wanted[@]}"; do
    state=$(state_of "$pkg")
    [[ $state == absent ]] && continue
    printf 'Package: %s\nStatus: %s\nMaintainer: m <m@example.org>\nArchitecture: all\nVersion: 1\n' \
      "$pkg" "$state" >> "$work/dpkg/status"
    case $state in
    *triggers-pending) echo "Triggers-Pending: /usr/share/man" >> "$work/dpkg/status" ;;
    *triggers-awaited) echo "Triggers-Awaited: ${wanted[0]}" >> "$work/dpkg/status" ;;
    esac
    printf 'Description: d\n\n' >> "$work/dpkg/status"
  done
  chmod -R a+rX "$work/dpkg"
}

# Runs the script as root or as another user, with or without sudo on PATH; its output, status
# and the stand-ins' calls land in out, status and calls.
run() {
  local who=$1 path=$work/bin:$work/tools
  [[ $2 == sudo ]] && path=$work/sudo:$path
  : > "$work/calls"
  chmod 666 "$work/calls"
  local as=()
  if [[ $who != root && $(id -u) -eq 0 ]]; then
    as=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  fi
  set +e
  "${as[@]}" /usr/bin/env -i PATH="$path" DPKG_ADMINDIR="$work/dpkg" \
    "$top/scripts/setup-deps.sh" > "$work/out" 2>&1
  status=$?
  set -e
}

expect() { # what, the status, the output, the calls
  [[ $status == "$2" ]] || fail "$1: status $status, not $2; said: $(cat "$work/out")"
  [[ $(cat "$work/out") == "$3" ]] || fail "$1: said '$(cat "$work/out")', not '$3'"
  [[ $(cat "$work/calls") == "$4" ]] || fail "$1: called '$(cat "$work/calls")', not '$4'"
}

# Every package there, in each state that has it unpacked and configured.
present_states=("install ok installed" "install ok triggers-pending" "install ok triggers-awaited"
                "hold ok installed")
state_of() {
  local i
  for i in "${!wanted[@]}"; do
    if [[ ${wanted[$i]} == "$1" ]]; then
      echo "${present_states[$((i % ${#present_states[@]}))]}"
    fi
  done
}
write_status
root_cases=()
[[ $(id -u) -eq 0 ]] && root_cases=(root)
for who in "${root_cases[@]}" user; do
  run "$who" none
  expect "all there, as $who" 0 "" ""
done

# Four missing: removed with its settings kept, unpacked only, half configured, never installed.
missing=("${wanted[1]}" "${wanted[3]}" "${wanted[5]}" "${wanted[7]}")
state_of() {
  case $1 in
  "${missing[0]}") echo "deinstall ok config-files" ;;
  "${missing[1]}") echo "install ok unpacked" ;;
  "${missing[2]}") echo "install ok half-configured" ;;
  "${missing[3]}") echo absent ;;
  *) echo "install ok triggers-pending" ;;
  esac
}
write_status
list="${missing[*]}"
install="apt-get install -y -q --no-install-recommends $list"
if [[ $(id -u) -eq 0 ]]; then
  run root none
  expect "missing, as root" 0 "Installing: $list" "apt-get update -q
$install"
fi
run user sudo
expect "missing, through sudo" 0 "Installing: $list" "sudo apt-get update -q
apt-get update -q
sudo $install
$install"
run user none
expect "missing, without sudo" 1 \
  "Can't install $list: not root, and no sudo; as root, run: apt-get install $list" ""
echo "setup-deps.sh: every case as expected"
