#!/usr/bin/env bash
# Builds the libraries the browser's game links (SDL2, libjpeg-turbo, mpg123, SDL2_mixer,
# freetype, SDL2_ttf) for wasm32 with Debian's Emscripten, from Debian's source packages
# (scripts/deps/fetch-sources.sh), once per version: into
#   ${KLADIVO_DEPS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/kladivo-deps}/web-wasm32-HASH/
# where HASH covers the packages' versions, Emscripten's version and this script. A folder that is
# complete is used as it is. Prints the folder (an install prefix: include/, lib/, lib/cmake/)
# on stdout; progress and the build logs' tails go to stderr.
# Usage: scripts/deps/build-web.sh [-jN]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
jobs=6
for arg in "$@"; do
  case "$arg" in
    -j*) jobs=${arg#-j} ;;
    *)
      echo "usage: scripts/deps/build-web.sh [-jN]" >&2
      exit 2
      ;;
  esac
done
cache=${KLADIVO_DEPS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/kladivo-deps}
mkdir -p "$cache"
say() { echo "build-web: $*" >&2; }

# shellcheck source=scripts/deps/emscripten-env.sh
source "$here/emscripten-env.sh"

declare -A tree
sources=$("$here/fetch-sources.sh" libsdl2 libjpeg-turbo mpg123 libsdl2-mixer libsdl2-ttf freetype)
while read -r name _version dir; do tree[$name]=$dir; done <<<"$sources"
hash=$({
  echo "$sources" | cut -d' ' -f1-2
  echo "emscripten $kl_em_version"
  cat "$0" "$here/emscripten-env.sh"
} | sha256sum | cut -c1-12)
prefix=$cache/web-wasm32-$hash
if [[ -f "$prefix/.complete" ]]; then
  echo "$prefix"
  exit 0
fi

# One build at a time into the cache (two test runs may start together).
exec 8>"$cache/.web-lock"
flock 8
if [[ -f "$prefix/.complete" ]]; then
  echo "$prefix"
  exit 0
fi
say "building the browser's libraries into $prefix (a few minutes, once per version)"
# A build cut short goes on from the last library it finished.
mkdir -p "$prefix" "$prefix.build"
work=$prefix.build
start=$SECONDS

# Runs a build step with its output in a log, showing the log's tail when it fails.
logged() {
  local log=$1
  shift
  if ! "$@" >>"$log" 2>&1; then
    tail -40 "$log" >&2
    say "failed: $* (whole log: $log)"
    exit 1
  fi
}

# One CMake project: configured by emcmake against the prefix, built and installed.
# cmake_lib NAME SOURCE-DIR [TARGET|-] [CMAKE-OPTION...]
cmake_lib() {
  local name=$1 src=$2 target=$3
  shift 3
  local b=$work/$name log=$work/$name.log
  if [[ -f "$work/$name.done" ]]; then return; fi
  say "$name"
  rm -rf "$b" "$log"
  logged "$log" emcmake cmake -S "$src" -B "$b" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$kl_em_emulator" -DBUILD_SHARED_LIBS=OFF "$@"
  if [[ "$target" == - ]]; then
    logged "$log" cmake --build "$b" -j"$jobs"
    logged "$log" cmake --install "$b"
  else
    logged "$log" cmake --build "$b" -j"$jobs" --target "$target"
  fi
  touch "$work/$name.done"
}

cmake_lib sdl2 "${tree[libsdl2]}" - -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF

# libjpeg-turbo: the static library only (its install wants the shared one and the programs),
# installed by hand with its four public headers.
cmake_lib jpeg "${tree[libjpeg-turbo]}" jpeg-static -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF -DENABLE_SHARED=OFF
mkdir -p "$prefix/include" "$prefix/lib"
cp "$work/jpeg/libjpeg.a" "$prefix/lib/"
cp "$work/jpeg/jconfig.h" "${tree[libjpeg-turbo]}"/{jpeglib.h,jmorecfg.h,jerror.h} "$prefix/include/"

# mpg123 through its CMake port, the library alone, with the portable decoders (no x86 assembly).
# The port calls check_type_size without including its module (1.31.2): included for it.
echo "include(CheckTypeSize)" >"$work/mpg123-checks.cmake"
cmake_lib mpg123 "${tree[mpg123]}/ports/cmake" - -DEMSCRIPTEN_SYSTEM_PROCESSOR=wasm32 -DBUILD_PROGRAMS=OFF \
  -DBUILD_LIBOUT123=OFF -DCMAKE_PROJECT_INCLUDE="$work/mpg123-checks.cmake"

# The mixer decodes MP3 through mpg123, as Debian's desktop build does; every other format off.
cmake_lib mixer "${tree[libsdl2-mixer]}" - -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
  -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_MPG123=ON -DSDL2MIXER_MP3_DRMP3=OFF \
  -DSDL2MIXER_MP3_MPG123_SHARED=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
  -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_WAVE=ON

cmake_lib freetype "${tree[freetype]}" - -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON \
  -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_ZLIB=ON

cmake_lib ttf "${tree[libsdl2-ttf]}" - -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF

# The licences the page ships beside the program, one file a library.
mkdir -p "$prefix/licences"
cp "${tree[libsdl2]}/LICENSE.txt" "$prefix/licences/SDL2.txt"
cp "${tree[libsdl2-mixer]}/LICENSE.txt" "$prefix/licences/SDL2_mixer.txt"
cp "${tree[libsdl2-ttf]}/LICENSE.txt" "$prefix/licences/SDL2_ttf.txt"
cp "${tree[libjpeg-turbo]}/LICENSE.md" "$prefix/licences/libjpeg-turbo.md"
cp "${tree[mpg123]}/COPYING" "$prefix/licences/mpg123.txt"
cp "${tree[freetype]}/LICENSE.TXT" "$prefix/licences/freetype.txt"
cp "${tree[freetype]}/docs/FTL.TXT" "$prefix/licences/freetype-FTL.txt"
echo "$sources" | cut -d' ' -f1-2 >"$prefix/versions"

rm -rf "$work"
touch "$prefix/.complete"
say "built in $((SECONDS - start)) s"
echo "$prefix"
