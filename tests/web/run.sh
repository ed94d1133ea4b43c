#!/usr/bin/env bash
# The browser's test: builds the page (scripts/web.sh), installs playwright-core from npm into
# tests/web/node_modules (no browser of its own: it drives Debian's chromium), serves the page and
# a copy whose packed files lack one picture on 127.0.0.1, and runs page_test.mjs on them.
# Usage: tests/web/run.sh BUILD   (BUILD: the desktop's build tree with kladivo-replay, kladivo-frame
# and the game's files in BUILD/game)
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$(cd "${1:?usage: tests/web/run.sh BUILD}" && pwd)
root=$PWD
work=$(mktemp -d)
server=""
cleanup() {
  if [[ -n "$server" ]]; then kill "$server" 2>/dev/null || true; fi
  if [[ -z "${KL_KEEP:-}" ]]; then rm -rf "$work"; else echo "web: kept $work"; fi
}
trap cleanup EXIT

# playwright-core at the version package-lock.json names, with no install scripts (they would
# fetch browsers).
want=$(sed -n 's/.*"playwright-core": "\([0-9.]*\)".*/\1/p' tests/web/package.json)
have=$(sed -n 's/.*"version": "\([0-9.]*\)".*/\1/p' tests/web/node_modules/playwright-core/package.json 2>/dev/null || true)
if [[ "$have" != "$want" ]]; then
  echo "web: installing playwright-core $want from npm"
  npm ci --prefix tests/web --ignore-scripts --no-audit --no-fund --loglevel=error >/dev/null
fi

page=$build/web-page
scripts/web.sh "$page"

# The same page without the map picture: its files packed again without it, and a copy of the
# game's files without it for the desktop's replay to say the same error.
missing=map.jpg
mkdir -p "$work/missing-game"
cp -a "$build/game/." "$work/missing-game/"
rm "$work/missing-game/$missing"
scripts/web.sh --files "$work/missing-game" "$work/missing-page" >/dev/null

# One server for both, on a port the system gives.
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
mkdir -p "$work/www"
ln -s "$page" "$work/www/page"
ln -s "$work/missing-page" "$work/www/missing"
python3 -m http.server "$port" --bind 127.0.0.1 --directory "$work/www" >"$work/server.log" 2>&1 &
server=$!
for _ in $(seq 50); do
  if python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$port/page/index.html')" 2>/dev/null; then break; fi
  sleep 0.1
done

mkdir -p "$work/scratch"
KL_URL="http://127.0.0.1:$port/page/index.html" KL_URL_MISSING="http://127.0.0.1:$port/missing/index.html" \
  KL_MISSING_FILE=$missing KL_REPLAY="$build/kladivo-replay" KL_FRAME="$build/kladivo-frame" \
  KL_PAGE_DIR="$page" KL_GAME_DIR="$build/game" KL_GAME_DIR_MISSING="$work/missing-game" KL_WORK="$work/scratch" \
  NODE_PATH="$root/tests/web/node_modules" node tests/web/page_test.mjs
# The figures, for the benchmark: "NAME VALUE" lines.
cp "$work/scratch/figures.txt" "$build/web-figures.txt"
