#!/usr/bin/env bash
# Installs what kladivo needs from Debian's packages (only what is missing), then configures and
# builds it. Usage: scripts/setup.sh [--tests] [--package] [--web] [--windows]
#   without options: only the game and its files; with --tests: also the tests, and what they need;
#   with --package: also what building and checking the Debian packages needs; alone it builds
#   nothing, since scripts/package.sh builds the packages in a folder of their own; with --web: also
#   what the web page's build and test need (Emscripten, Chromium, node and npm), and alone it
#   builds nothing either (scripts/web.sh builds the page); with --windows: also what the Windows
#   build needs, and alone it builds nothing either (scripts/windows.sh does)
# Works from any folder and as often as you like. Without root and without sudo it prints the
# apt-get line to run and stops.
set -euo pipefail
cd "$(dirname "$0")/.."

tests=0 package=0 web=0 windows=0
for option in "$@"; do
  case "$option" in
    --tests) tests=1 ;;
    --package) package=1 ;;
    --web) web=1 ;;
    --windows) windows=1 ;;
    *)
      echo "usage: scripts/setup.sh [--tests] [--package] [--web] [--windows]" >&2
      exit 2
      ;;
  esac
done

# The game: compiler and build tools, SDL2 with its mixer and fonts, libjpeg (pictures), libmpg123
# (the sound check), libmp3lame and libpng (the generator's sounds and icons), fontconfig with
# DejaVu Sans (the text), Xlib (the X error filter and the desktop's scale resources), zlib
# (sessions kept gzip-compressed), nlohmann-json (kladivo-replay, which plays a recorded session
# headless).
packages=(cmake g++ make pkg-config libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev libjpeg62-turbo-dev
  libmpg123-dev libmp3lame-dev libpng-dev libfontconfig-dev fonts-dejavu-core libx11-dev zlib1g-dev
  nlohmann-json3-dev)
if ((tests)); then
  # The unit and replay tests, the end-to-end suite (with openbox, a window manager that can make
  # a window fullscreen, and sway with grim for the Wayland run, whose input tool needs the
  # Wayland and xkbcommon headers), the desktop files' checkers, the style checkers of the
  # C++ files, the shell scripts and the Python files, and sox, with which the benchmark
  # measures the mix.
  packages+=(libgtest-dev nlohmann-json3-dev xvfb xdotool x11-utils imagemagick fontconfig
    libx11-dev libxfixes-dev desktop-file-utils appstream clang libclang-rt-dev clang-format shellcheck
    openbox sway grim libwayland-dev libxkbcommon-dev pyflakes3 pycodestyle sox)
fi
if ((package)); then
  # Debian's packaging tools and checker, and what the package's test starts the game with. The
  # build's own needs are debian/control's Build-Depends, installed below when any is missing.
  packages+=(dpkg-dev debhelper lintian desktop-file-utils appstream xvfb xdotool x11-utils imagemagick
    libx11-dev libxfixes-dev)
fi
if ((web)); then
  # The web page: Debian's Emscripten and the source packages' unpacker (scripts/deps/), Chromium
  # for its test, and node with npm for playwright-core (a node of another origin is kept).
  packages+=(emscripten chromium dpkg-dev)
  if ! command -v node >/dev/null 2>&1 || ! command -v npm >/dev/null 2>&1; then packages+=(nodejs npm); fi
fi
if ((windows)); then
  # The Windows build (scripts/windows.sh): the cross compiler with posix threads, zlib for it,
  # dpkg-source for the libraries' source packages, nasm for libjpeg-turbo's SIMD code, NSIS,
  # zip, wine to run it, the font it carries. Alone, --windows builds nothing: scripts/windows.sh
  # builds in a folder of its own.
  packages+=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix libz-mingw-w64-dev dpkg-dev nasm nsis zip wine
    wine64 fonts-dejavu-core libgtest-dev nlohmann-json3-dev)
fi

# Runs apt-get as root (through sudo when not root), waiting for another apt run to finish rather
# than failing on its lock; with neither root nor sudo, prints the line to run as root and stops.
apt_updated=0
apt_get() {
  local as_root
  if [[ $(id -u) -eq 0 ]]; then
    as_root=(env DEBIAN_FRONTEND=noninteractive)
  elif command -v sudo >/dev/null 2>&1; then
    # sudo resets the environment: the setting goes through env, inside sudo.
    as_root=(sudo env DEBIAN_FRONTEND=noninteractive)
  else
    echo "kladivo needs Debian packages, and installing them needs root (there is no sudo here)." >&2
    echo "As root, run:" >&2
    echo "  apt-get update && apt-get $*" >&2
    echo "then run this command again." >&2
    exit 1
  fi
  if ((!apt_updated)); then
    "${as_root[@]}" apt-get -o DPkg::Lock::Timeout=600 update -qq
    apt_updated=1
  fi
  "${as_root[@]}" apt-get -o DPkg::Lock::Timeout=600 -qq "$@" >/dev/null
}

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then missing+=("$p"); fi
done
if ((${#missing[@]})); then
  echo "Installing from Debian's packages: ${missing[*]}"
  apt_get install -y "${missing[@]}"
fi
if ((package)) && ! dpkg-checkbuilddeps >/dev/null 2>&1; then
  echo "Installing the Debian packages' build dependencies (debian/control)"
  apt_get build-dep -y "$PWD"
fi

if (((package || web || windows) && !tests)); then exit 0; fi
jobs=$(nproc 2>/dev/null || echo 2)
launcher=()
if command -v ccache >/dev/null 2>&1; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
if ((tests)); then
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKLADIVO_TESTS=ON "${launcher[@]}" >/dev/null
  cmake --build build -j"$jobs"
else
  # Leaves the tests as the build folder has them: off in a fresh clone, on after ./test.sh.
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" >/dev/null
  # Only what is built shows: a start with nothing to build (./play.sh) prints nothing.
  cmake --build build -j"$jobs" --target kladivo kladivo-replay game_files |
    { grep -v -E '^\[ *[0-9]+%\] Built target |^(Consolidate compiler generated dependencies|Scanning dependencies) of target ' || true; }
fi
