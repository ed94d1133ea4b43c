#!/bin/sh
# Plays a recorded session headless on the game's files, as ctest does with every session here
# (kept gzipped, and played as they are): the files the session's header marks as missing
# ("file - NAME") are left out, so a session recorded with a file taken away plays back on the
# same files.
# Usage: tests/recorded_sessions/play.sh KLADIVO_REPLAY SESSION[.gz] GAME_DIR
set -eu
replay=$1 session=$2 game=$3
case $session in /*) ;; *) session=$(pwd)/$session ;; esac
folder=$(mktemp -d "${TMPDIR:-/tmp}/kladivo-session.XXXXXX")
trap 'rm -rf "$folder"' EXIT
cp -rs "$game/." "$folder/"
gzip -dcf "$session" | sed -n 's/^file - //p' | while IFS= read -r name; do
  rm -f "$folder/$(python3 -c 'import sys, urllib.parse; print(urllib.parse.unquote(sys.argv[1]))' "$name")"
done
cd "$folder"
"$replay" "$session" >/dev/null
