#!/usr/bin/env bash
# Installs the Debian packages tolvar builds against, when they are missing.
set -euo pipefail
# clang and its runtime build the libFuzzer targets (scripts/fuzz.sh); OpenMPI
# runs islands across processes (mpirun); networkx reads the export in its test.
packages=(cmake g++ make pkg-config libsdl2-dev liblzf-dev zlib1g-dev libgtest-dev python3 python3-networkx clang
  libclang-rt-14-dev libopenmpi-dev openmpi-bin)
missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
