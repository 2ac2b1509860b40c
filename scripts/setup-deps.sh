#!/usr/bin/env bash
# Installs the Debian packages of packages.txt that are missing; does nothing when all are there.
# A package is there when dpkg has it unpacked and configured, its triggers left to run or not
# (as right after another apt run). apt-get runs through sudo when not root; without sudo the
# missing packages are named for root to install, and the status is 1.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
mapfile -t wanted < <(grep -v -e '^#' -e '^$' "$here/packages.txt")

# One status line per installed architecture: the wish, the error flag, the state.
present() {
  local line
  while IFS= read -r line; do
    case $line in
    *" ok installed" | *" ok triggers-pending" | *" ok triggers-awaited") return 0 ;;
    esac
  done < <(dpkg-query -W -f='${Status}\n' "$1" 2>/dev/null || true)
  return 1
}

missing=()
for pkg in "${wanted[@]}"; do
  present "$pkg" || missing+=("$pkg")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0
sudo=()
if [[ $(id -u) -ne 0 ]]; then
  if ! command -v sudo >/dev/null; then
    echo "Can't install ${missing[*]}: not root, and no sudo; as root, run: apt-get install ${missing[*]}" >&2
    exit 1
  fi
  sudo=(sudo)
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
