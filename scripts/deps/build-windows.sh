#!/usr/bin/env bash
# Cross-builds, for 64-bit Windows, the libraries the game links (SDL2, SDL2_mixer with mpg123,
# SDL2_ttf with freetype and HarfBuzz, libjpeg-turbo) and those its tests add (libpng, lame, GoogleTest), from
# Debian's source packages (scripts/deps/fetch-sources.sh) with Debian's mingw-w64 (posix threads).
# The result is kept in the cache and built again only when a version, this script or the
# toolchain file changes.
#
# Usage: scripts/deps/build-windows.sh      prints the prefix folder (bin/ lib/ include/ ...)
#   KLADIVO_DEPS_CACHE   the cache folder (default ${XDG_CACHE_HOME:-$HOME/.cache}/kladivo-deps)
#   KLADIVO_JOBS         parallel compile jobs (default: the cores, at most 6)
# Progress and the builds' logs go to stderr and to PREFIX/../logs/.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cache=${KLADIVO_DEPS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/kladivo-deps}
jobs=${KLADIVO_JOBS:-$(($(nproc) < 6 ? $(nproc) : 6))}
host=x86_64-w64-mingw32
toolchain=$root/cmake/mingw-w64-x86_64.cmake

say() { echo "build-windows: $*" >&2; }

# The game's libraries, then the tests' (libpng needs zlib: Debian's libz-mingw-w64-dev).
sources=$("$root/scripts/deps/fetch-sources.sh" libsdl2 libjpeg-turbo mpg123 libsdl2-mixer freetype harfbuzz \
  libsdl2-ttf libpng1.6 lame)
declare -A tree
while read -r name _version dir; do tree[$name]=$dir; done <<<"$sources"

# Everything the result depends on: the versions, the recipe, the compilers, GoogleTest and
# nlohmann-json (Debian's, from the machine's packages).
key=$({
  echo "$sources" | awk '{ print $1, $2 }'
  cat "$0" "$toolchain"
  $host-gcc-posix --version | head -1
  dpkg-query -W -f='${Package} ${Version}\n' googletest nlohmann-json3-dev libz-mingw-w64-dev nasm
} | sha256sum | cut -c1-16)
out=$cache/windows-x64-$key
prefix=$out/prefix
if [[ -f "$out/.complete" ]]; then
  echo "$prefix"
  exit 0
fi

exec 9>"$cache/.windows-build.lock"
flock 9
if [[ -f "$out/.complete" ]]; then
  echo "$prefix"
  exit 0
fi
say "cross-building the libraries into $out (once; about 2 minutes on 6 cores)"
rm -rf "$out"
mkdir -p "$prefix" "$out/build" "$out/logs"

# No source folder in the objects, and no time stamps: the DLLs come out the same from any
# cache folder.
flags="-O2 -ffile-prefix-map=$cache=. -ffile-prefix-map=$out=."
export SOURCE_DATE_EPOCH=0
export KLADIVO_WINDOWS_PREFIX=$prefix

cmake_build() {
  local name=$1 src=$2
  shift 2
  say "  $name"
  local b=$out/build/$name
  if ! {
    cmake -S "$src" -B "$b" -G "Unix Makefiles" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
      -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
      -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" "$@" &&
      cmake --build "$b" -j"$jobs" && cmake --install "$b"
  } >"$out/logs/$name.log" 2>&1; then
    tail -40 "$out/logs/$name.log" >&2
    say "$name failed (the whole log: $out/logs/$name.log)"
    exit 1
  fi
}
autotools_build() {
  local name=$1 src=$2
  shift 2
  say "  $name"
  local b=$out/build/$name
  # A copy: configure writes into the source folder, and the cache's tree stays as fetched.
  cp -a "$src" "$b"
  if ! (cd "$b" && ./configure --host=$host --prefix="$prefix" CC=$host-gcc-posix CFLAGS="$flags" \
    LDFLAGS="-Wl,--no-insert-timestamp" "$@" && make -j"$jobs" && make install) >"$out/logs/$name.log" 2>&1; then
    tail -40 "$out/logs/$name.log" >&2
    say "$name failed (the whole log: $out/logs/$name.log)"
    exit 1
  fi
}

cmake_build sdl2 "${tree[libsdl2]}" -DSDL_SHARED=ON -DSDL_STATIC=OFF -DSDL_TEST=OFF
# With its SIMD code (Debian's nasm), as Debian builds it: a background decodes in a third of
# the time, short of a period of the 10-ms timers. The jpeg62 interface, as libjpeg62-turbo.
cmake_build libjpeg-turbo "${tree[libjpeg-turbo]}" -DWITH_SIMD=ON -DREQUIRE_SIMD=ON \
  -DCMAKE_ASM_NASM_COMPILER=nasm -DWITH_TURBOJPEG=OFF \
  -DENABLE_SHARED=ON -DENABLE_STATIC=OFF -DWITH_JPEG8=OFF
autotools_build mpg123 "${tree[mpg123]}" --with-audio=dummy --disable-components --enable-libmpg123 \
  --enable-shared --disable-static
# MP3 through mpg123 alone, as Debian builds it (dr_mp3 decodes a few samples otherwise); every
# other format off.
cmake_build sdl2-mixer "${tree[libsdl2-mixer]}" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
  -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_MPG123=ON -DSDL2MIXER_MP3_MPG123_SHARED=OFF -DSDL2MIXER_MP3_DRMP3=OFF \
  -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
  -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_CMD=OFF
cmake_build freetype "${tree[freetype]}" -DBUILD_SHARED_LIBS=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_ZLIB=ON
# Text laid out by HarfBuzz as Debian's SDL2_ttf does: the same kerning, so the same lines.
cmake_build harfbuzz "${tree[harfbuzz]}" -DBUILD_SHARED_LIBS=ON -DHB_HAVE_FREETYPE=ON -DHB_BUILD_SUBSET=OFF \
  -DHB_BUILD_UTILS=OFF -DHB_HAVE_GLIB=OFF -DHB_HAVE_ICU=OFF -DHB_HAVE_GOBJECT=OFF \
  -DCMAKE_SHARED_LINKER_FLAGS="-static-libgcc -static-libstdc++ -Wl,--no-insert-timestamp"
cmake_build sdl2-ttf "${tree[libsdl2-ttf]}" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=ON -DSDL2TTF_SAMPLES=OFF

# The tests' own: the generator's PNG and MP3 writers (static), GoogleTest, nlohmann-json.
cmake_build libpng "${tree[libpng1.6]}" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
  -DPNG_EXECUTABLES=OFF -DZLIB_LIBRARY=/usr/$host/lib/libz.a -DZLIB_INCLUDE_DIR=/usr/$host/include
autotools_build lame "${tree[lame]}" --disable-shared --enable-static --disable-frontend --disable-decoder \
  --disable-gtktest
cmake_build googletest /usr/src/googletest -DBUILD_GMOCK=OFF -Dgtest_force_shared_crt=ON
say "  nlohmann-json"
mkdir -p "$prefix/include" "$prefix/share/cmake"
cp -a /usr/include/nlohmann "$prefix/include/"
cp -a /usr/share/cmake/nlohmann_json "$prefix/share/cmake/"

rm -rf "$out/build"
touch "$out/.complete"
# Older builds of the libraries are not needed any more.
for old in "$cache"/windows-x64-*; do
  if [[ "$old" != "$out" && -d "$old" ]]; then rm -rf "$old"; fi
done
say "done"
echo "$prefix"
