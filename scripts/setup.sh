#!/usr/bin/env bash
# Installs what kladivo needs from Debian's packages (only what is missing), then configures and
# builds it. Usage: scripts/setup.sh [--tests]
#   without --tests: only the game and its files; with --tests: everything, and what the tests need
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(cmake g++ make pkg-config libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev libjpeg62-turbo-dev
  libmp3lame-dev libmpg123-dev nlohmann-json3-dev fonts-dejavu-core libgtest-dev)
if [[ "${1:-}" == "--tests" ]]; then
  packages+=(xvfb xdotool x11-utils imagemagick fontconfig libx11-dev libxfixes-dev)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then missing+=("$p"); fi
done
if ((${#missing[@]})); then
  echo "Installing from Debian's packages: ${missing[*]}"
  sudo=""
  if [[ $(id -u) -ne 0 ]]; then sudo="sudo"; fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
fi

jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
if [[ "${1:-}" == "--tests" ]]; then
  cmake --build build -j"$jobs"
else
  cmake --build build -j"$jobs" --target kladivo game_files
fi
