#!/usr/bin/env bash
# Builds the game's web page into OUTDIR, a folder any static web server can serve:
#   index.html, page.js, page.css    the page
#   kladivo.js, kladivo.wasm         the game, compiled by Debian's Emscripten
#   kladivo-files.js, .data          the game's pictures and sounds and its font, packed
#   licences/                        the game's licence and those of every library and the font
# The libraries come from Debian's source packages, built once per version into the deps cache
# (scripts/deps/build-web.sh); the game's files are the ones the desktop build draws (build/game).
# Usage: scripts/web.sh [--files DIR] OUTDIR   (needs emscripten: scripts/setup.sh --web)
#   --files DIR  packs the game's files from DIR instead (the test's page with a file missing)
set -euo pipefail
files=""
if [[ "${1:-}" == --files && $# -eq 3 ]]; then
  files=$(cd "$2" && pwd)
  shift 2
fi
if (($# != 1)); then
  echo "usage: scripts/web.sh [--files DIR] OUTDIR" >&2
  exit 2
fi
mkdir -p "$1"
out=$(cd "$1" && pwd)
cd "$(dirname "$0")/.."
files=${files:-$PWD/build/game}
# As many compilers at once as there are cores, at most six (the machine may be shared).
cores=$(nproc 2>/dev/null || echo 2)
jobs=${KLADIVO_JOBS:-$((cores < 6 ? cores : 6))}

# The game's files, as the desktop build's generator draws them.
if [[ ! -f build/game/.stamp ]]; then
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build build -j"$jobs" --target game_files
fi

prefix=$(scripts/deps/build-web.sh -j"$jobs")
cache=${KLADIVO_DEPS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/kladivo-deps}
# shellcheck source=scripts/deps/emscripten-env.sh
source scripts/deps/emscripten-env.sh
export EM_PKG_CONFIG_PATH=$prefix/lib/pkgconfig

# The browser's build tree, configured afresh when the libraries' folder is another.
if [[ ! -f build-web/CMakeCache.txt || "$(cat build-web/deps-prefix 2>/dev/null)" != "$prefix" ]]; then
  rm -rf build-web
  emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_CROSSCOMPILING_EMULATOR="$kl_em_emulator" >build-web.log 2>&1 ||
    { cat build-web.log >&2; exit 1; }
  rm -f build-web.log
  echo "$prefix" >build-web/deps-prefix
fi
cmake --build build-web -j"$jobs" --target kladivo

# The page, the program, and the files packed for the program's file system: the game's in
# /kladivo, its working folder (page.js), the font where the page's font service looks
# (os/web/font_files.cpp). Packed in LZ4 blocks, unpacked as they are read: the pictures' bitmaps
# take a fifth of their room so (6.6 MB packed plainly, 5.5 MB so).
rm -rf "$out/licences"
mkdir -p "$out/licences"
cp src/platform/web/page/index.html src/platform/web/page/page.js src/platform/web/page/page.css "$out/"
cp build-web/src/platform/web/kladivo.js build-web/src/platform/web/kladivo.wasm "$out/"
fonts=$(mktemp -d)
trap 'rm -rf "$fonts"' EXIT
cp /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf "$fonts/"
(cd "$out" && python3 /usr/share/emscripten/tools/file_packager.py kladivo-files.data \
  --preload "$files@/kladivo" "$fonts@/fonts" --exclude .stamp --js-output=kladivo-files.js --no-node --lz4 \
  >"$fonts/pack.log" 2>&1) || { cat "$fonts/pack.log" >&2; exit 1; }

# The licences: the game's, the libraries' (as their source packages carry them), the font's.
cp LICENSE "$out/licences/kladivo.txt"
cp "$prefix"/licences/* "$out/licences/"
cp /usr/share/doc/fonts-dejavu-core/copyright "$out/licences/DejaVu-fonts.txt"
{
  echo '<!doctype html><meta charset="utf-8"><title>kladivo: licences</title><h1>Licences</h1><ul>'
  for f in "$out"/licences/*; do
    n=$(basename "$f")
    [[ "$n" == index.html ]] || echo "<li><a href=\"$n\">$n</a></li>"
  done
  echo '</ul><p>The libraries, built from Debian'"'"'s source packages:</p><pre>'
  cat "$prefix/versions"
  echo '</pre>'
} >"$out/licences/index.html"

# What a player downloads, file by file.
total=0
for f in kladivo.js kladivo.wasm kladivo-files.js kladivo-files.data index.html page.js page.css; do
  total=$((total + $(stat -c %s "$out/$f")))
done
gz=$(cat "$out"/{kladivo.js,kladivo.wasm,kladivo-files.js,kladivo-files.data,index.html,page.js,page.css} | gzip -6 | wc -c)
echo "web: the page is in $out: $((total / 1024)) KB to download ($((gz / 1024)) KB where the server compresses)"
