#!/usr/bin/env bash
# Builds the Windows game on Debian, from Debian's packages alone: the cross compiler, NSIS and
# wine from the registry; SDL2 and the other libraries from Debian's source packages, cross-built
# once into a cache (scripts/deps/build-windows.sh). Then kladivo.exe, kladivo-replay.exe and the
# tests, with the game's files drawn by the native generator, and the two packages.
#
# Usage: scripts/windows.sh [--no-tests] OUTDIR
#   OUTDIR/build/                  the cross build tree (ctest there runs the tests under wine)
#   OUTDIR/kladivo-VERSION-windows-x64.zip    the portable zip
#   OUTDIR/kladivo-VERSION-setup-x64.exe      the installer
#   OUTDIR/wine-run                runs a Windows program of the build under wine
# Environment: KLADIVO_NATIVE_MAKE_ASSETS  a native make-assets to use (else one is built in
#   OUTDIR/native); KLADIVO_JOBS (at most 6 by default); KLADIVO_DEPS_CACHE (the cache).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
tests=ON
if [[ "${1:-}" == --no-tests ]]; then
  tests=OFF
  shift
fi
if [[ $# -ne 1 ]]; then
  echo "usage: scripts/windows.sh [--no-tests] OUTDIR" >&2
  exit 2
fi
mkdir -p "$1"
out=$(cd "$1" && pwd)
jobs=${KLADIVO_JOBS:-$(($(nproc) < 6 ? $(nproc) : 6))}
export KLADIVO_JOBS=$jobs

"$root/scripts/setup.sh" --windows
prefix=$("$root/scripts/deps/build-windows.sh")

# The generator draws the game's files natively; only its output goes into the Windows build.
make_assets=${KLADIVO_NATIVE_MAKE_ASSETS:-}
if [[ -z "$make_assets" ]]; then
  echo "windows: the native generator"
  cmake -S "$root" -B "$out/native" -DCMAKE_BUILD_TYPE=Release -DKLADIVO_GAME=OFF >/dev/null
  cmake --build "$out/native" -j"$jobs" --target make-assets >/dev/null
  make_assets=$out/native/make-assets
fi

# Windows programs of this build under wine: the libraries' DLLs found, a prefix of the build's
# own, no prompts for wine's Mono and Gecko, no sound device (wine finds none here).
cat >"$out/wine-run" <<RUN
#!/bin/sh
export WINEPREFIX="\${WINEPREFIX:-$out/wineprefix}"
export WINEPATH="$prefix/bin;/usr/x86_64-w64-mingw32/lib"
export WINEDEBUG="\${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="\${WINEDLLOVERRIDES:-mscoree,mshtml=}"
export SDL_AUDIODRIVER="\${SDL_AUDIODRIVER:-dummy}"
exec wine "\$@"
RUN
chmod +x "$out/wine-run"

echo "windows: kladivo.exe, kladivo-replay.exe and the tests"
# The toolchain's flags take effect only in a fresh tree: a changed toolchain or library build
# starts the tree again.
sum=$(cat "$root/cmake/mingw-w64-x86_64.cmake" <(echo "$prefix") | sha256sum | cut -c1-16)
if [[ "$(cat "$out/build/.toolchain-sum" 2>/dev/null)" != "$sum" ]]; then rm -rf "$out/build"; fi
mkdir -p "$out/build"
echo "$sum" >"$out/build/.toolchain-sum"
cmake -S "$root" -B "$out/build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
  -DKLADIVO_WINDOWS_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release -DKLADIVO_TESTS=$tests \
  -DCMAKE_CXX_FLAGS="-fno-ipa-ra -ffile-prefix-map=$root=. -ffile-prefix-map=$out=." \
  -DKLADIVO_MAKE_ASSETS="$make_assets" -DZLIB_LIBRARY=/usr/x86_64-w64-mingw32/lib/libz.a -DCMAKE_CROSSCOMPILING_EMULATOR="$out/wine-run" >/dev/null
cmake --build "$out/build" -j"$jobs"

# The packages: the portable folder, zipped, and the installer of the same files.
version=$(sed -n 's/^project(kladivo VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
name=kladivo-$version-windows-x64
stage=$out/$name
echo "windows: $name.zip and kladivo-$version-setup-x64.exe"
rm -rf "$stage"
mkdir -p "$stage/fonts" "$stage/licences"
# One time for everything the packages hold: the last commit's. strip writes it into the PE
# headers it makes anew, the files get it below.
epoch=${SOURCE_DATE_EPOCH:-$(git -C "$root" log -1 --format=%ct 2>/dev/null || echo 0)}
export SOURCE_DATE_EPOCH=$epoch
strip=x86_64-w64-mingw32-strip
$strip -o "$stage/kladivo.exe" "$out/build/kladivo.exe"
dlls=(SDL2 SDL2_mixer SDL2_ttf libjpeg-62 libmpg123-0 libfreetype libharfbuzz)
for dll in "${dlls[@]}"; do $strip --strip-unneeded -o "$stage/$dll.dll" "$prefix/bin/$dll.dll"; done
# HarfBuzz's threads: mingw-w64's own runtime library.
cp /usr/x86_64-w64-mingw32/lib/libwinpthread-1.dll "$stage/"
# Every DLL the program and its DLLs ask for is either Windows' own (mingw-w64 has its import
# library) or in the folder.
for f in "$stage"/*.exe "$stage"/*.dll; do
  x86_64-w64-mingw32-objdump -p "$f" | sed -n 's/^\tDLL Name: //p' | while read -r want; do
    if [[ ! -f "$stage/$want" ]] && ! find /usr/x86_64-w64-mingw32/lib -maxdepth 1 -iname "lib${want%.dll}.a" | grep -q .; then
      echo "windows: $(basename "$f") needs $want, which is not in the package" >&2
      exit 1
    fi
  done
done
cp -r "$out/build/game/." "$stage/"
rm -f "$stage/.stamp"
cp /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf "$stage/fonts/"
cp "$root/LICENSE" "$stage/LICENSE.txt"
# The licences of what the package carries: Debian's copyright file of each source package.
while read -r pkg _version tree; do
  cp "$tree/debian/copyright" "$stage/licences/$pkg.txt"
done < <("$root/scripts/deps/fetch-sources.sh" libsdl2 libjpeg-turbo mpg123 libsdl2-mixer freetype harfbuzz libsdl2-ttf)
cp /usr/share/doc/fonts-dejavu-core/copyright "$stage/licences/fonts-dejavu-core.txt"
cp /usr/share/doc/mingw-w64-x86-64-dev/copyright "$stage/licences/mingw-w64-winpthreads.txt"
sed "s/@VERSION@/$version/g" "$root/packaging/windows/README.txt.in" | sed 's/$/\r/' >"$stage/README.txt"

# Byte for byte the same from every build of one commit: one time on every file, one order, one
# time zone, no owners or permissions of the build machine.
chmod -R u=rwX,go=rX "$stage"
find "$stage" -exec touch -h -d "@$epoch" {} +
rm -f "$out/$name.zip"
(cd "$out" && find "$name" -type f | LC_ALL=C sort | TZ=UTC zip -X -D -q -9 "$out/$name.zip" -@)

# The installer's lists: each file into its folder, and on removal each file, then each folder
# (the deepest first) when it is left empty.
files=$out/installer-files.nsh unfiles=$out/installer-unfiles.nsh
: >"$files"
: >"$unfiles"
current=""
while IFS= read -r rel; do
  dir=$(dirname "$rel")
  win_dir=${dir//\//\\}
  if [[ "$dir" != "$current" ]]; then
    target="\$INSTDIR"
    if [[ "$dir" != . ]]; then target+="\\$win_dir"; fi
    echo "SetOutPath \"$target\"" >>"$files"
    current=$dir
  fi
  echo "File \"$stage/$rel\"" >>"$files"
  echo "Delete \"\$INSTDIR\\${rel//\//\\}\"" >>"$unfiles"
done < <(cd "$stage" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
(cd "$stage" && find . -mindepth 1 -type d | sed 's|^\./||' | LC_ALL=C sort -r) | while IFS= read -r dir; do
  echo "RMDir \"\$INSTDIR\\${dir//\//\\}\"" >>"$unfiles"
done
setup=$out/kladivo-$version-setup-x64.exe
rm -f "$setup"
makensis -V2 -DVERSION="$version" -DSTAGE="$stage" -DICON="$out/build/icons/kladivo.ico" -DFILES="$files" -DUNFILES="$unfiles" -DOUTFILE="$setup" \
  -DSIZE_KB="$(du -sk "$stage" | cut -f1)" "$root/packaging/windows/installer.nsi" >/dev/null
touch -d "@$epoch" "$out/$name.zip" "$setup"
sha256sum "$out/$name.zip" "$setup" | sed "s|$out/||"
