#!/usr/bin/env bash
# The Windows game proven under wine: built (scripts/windows.sh), its unit and replay tests and
# every committed session under wine through ctest, a session recorded on Linux played in step by
# kladivo.exe itself from the portable zip unpacked into a folder whose path has spaces and
# letters outside ASCII, the installer's silent install into a fresh wine prefix (its Start-menu
# shortcut starts the game, the uninstaller leaves nothing of the game's), and the zip and the
# installer byte for byte the same from a second build in another folder; and the game in a real
# window under wine on a virtual display (tests/windows/window.py), whose recorded session plays
# in step on Linux.
# Usage: tests/windows/run.sh BUILD_DIR OUTDIR   (BUILD_DIR: the native build, for its generator)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
if [[ $# -ne 2 ]]; then
  echo "usage: tests/windows/run.sh BUILD_DIR OUTDIR" >&2
  exit 2
fi
native=$(cd "$1" && pwd)
mkdir -p "$2"
out=$(cd "$2" && pwd)
export KLADIVO_NATIVE_MAKE_ASSETS=$native/make-assets
# No menu entries on this machine for what the wine prefixes install.
export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe="
failures=0
fail() {
  echo "windows: FAILED: $*" >&2
  failures=$((failures + 1))
}

echo "== windows: the build"
"$root/scripts/windows.sh" "$out" | tee "$out/sums"
version=$(sed -n 's/^project(kladivo VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
zip=$out/kladivo-$version-windows-x64.zip setup=$out/kladivo-$version-setup-x64.exe

# A scratch place whose path has spaces and letters outside ASCII, and a wine prefix of its own.
scratch=$(mktemp -d "${TMPDIR:-/tmp}/kladivo-windows.XXXXXX")
xvfb_pid=""
cleanup() {
  WINEPREFIX=$scratch/prefix wineserver -k 2>/dev/null || true
  WINEPREFIX=$scratch/fresh wineserver -k 2>/dev/null || true
  if [[ -n "$xvfb_pid" ]]; then
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
  fi
  rm -rf "$scratch"
}
trap cleanup EXIT
# The game plays only where it shows a window: a virtual display for every run below, there
# before a prefix is made (a prefix made without one failed the first window it made).
# shellcheck source=../../scripts/xvfb.sh
source "$root/scripts/xvfb.sh"
if ! start_xvfb "$scratch/xvfb.log" 150 199 1600x900; then
  echo "windows: no virtual display: $(tail -1 "$scratch/xvfb.log")" >&2
  exit 1
fi
export DISPLAY=$xvfb_display

echo "== windows: the unit and replay tests and every committed session, under wine"
# On the virtual display too: without one wine has no desktop, and each program that makes a
# window (SDL's helper window for the controllers) tries to start one; six at once under load,
# one of those windows failed now and then ("Invalid window handle").
(cd "$out/build" && ctest -j"${KLADIVO_JOBS:-6}" --output-on-failure) || fail "ctest under wine"
WINEPREFIX=$out/wineprefix wineserver -k 2>/dev/null || true

export WINEPREFIX=$scratch/prefix WINEDEBUG=-all SDL_AUDIODRIVER=dummy
wineboot -i >/dev/null 2>&1

echo "== windows: a Linux session played in step by the zip's kladivo.exe from an odd folder"
odd="$scratch/Hra s medzerami/Žltá guľa"
mkdir -p "$odd"
(cd "$odd" && unzip -q "$zip")
game="$odd/kladivo-$version-windows-x64"
session=$scratch/no-landing-sound.session
gzip -dc "$root/tests/recorded_sessions/no-landing-sound.session.gz" >"$session"
# The files the session was recorded without are taken away, as tests/recorded_sessions/play.sh does.
sed -n 's/^file - //p' "$session" | while IFS= read -r name; do
  rm -f "$game/$(python3 -c 'import sys, urllib.parse; print(urllib.parse.unquote(sys.argv[1]))' "$name")"
done
# Started from another folder: the game finds its files beside the program.
if (cd "$scratch" && timeout 120 wine "$game/kladivo.exe" --play "$session") \
  >"$scratch/play.log" 2>&1; then
  echo "windows: the session stayed in step: $(tail -1 "$scratch/play.log")"
else
  cat "$scratch/play.log" >&2
  fail "the Linux session under the zip's kladivo.exe"
fi

echo "== windows: the installer, silently into a fresh prefix, and the uninstaller"
export WINEPREFIX=$scratch/fresh
wineboot -i >/dev/null 2>&1
before=$scratch/before.reg after=$scratch/after.reg
wine regedit /E "$(winepath -w "$before")" "HKEY_CURRENT_USER\\Software" >/dev/null 2>&1
# Paths inside the prefix (the scratch folder's own name has the game's in it).
drive_files() { (cd "$WINEPREFIX/drive_c" && find . | LC_ALL=C sort); }
drive_files >"$scratch/files-before"
wine "$setup" /S
appdata=$(winepath -u "$(wine cmd /c echo %LOCALAPPDATA% 2>/dev/null | tr -d '\r')")
installed=$appdata/Programs/kladivo
shortcut=$(find "$WINEPREFIX/drive_c" -name kladivo.lnk | head -1)
[[ -f "$installed/kladivo.exe" ]] || fail "the installer put no kladivo.exe into $installed"
[[ -f "$installed/map.jpg" && -f "$installed/fonts/DejaVuSans.ttf" ]] || fail "the installed game lacks its files"
[[ -n "$shortcut" ]] || fail "no Start-menu shortcut"
wine reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\kladivo' /v UninstallString \
  >/dev/null 2>&1 || fail "the uninstaller is not registered"
if [[ -n "$shortcut" ]]; then
  # The shortcut starts the installed game: it runs, from the installed folder, until stopped.
  wine start /unix "$shortcut" >/dev/null 2>&1
  started=0
  for _ in $(seq 100); do
    if pgrep -f 'Programs.kladivo.kladivo\.exe' >/dev/null; then
      started=1
      break
    fi
    sleep 0.1
  done
  ((started)) || fail "the Start-menu shortcut did not start the game"
  # Ends every program of this prefix (the game), and nothing else.
  wineserver -k
  wineserver -w
fi
wine "$installed/uninstall.exe" /S
# The uninstaller copies itself away and runs from there: wait for it to end.
wineserver -w
drive_files >"$scratch/files-after"
wine regedit /E "$(winepath -w "$after")" "HKEY_CURRENT_USER\\Software" >/dev/null 2>&1
left=$(comm -13 "$scratch/files-before" "$scratch/files-after" | grep -i kladivo || true)
[[ -z "$left" ]] || fail "the uninstaller left: $left"
if iconv -f UTF-16LE -t UTF-8 "$after" | grep -qi kladivo; then fail "the uninstaller left registry keys of the game's"; fi
echo "windows: installed, started from the shortcut, uninstalled without a trace"

echo "== windows: the real window under wine on a virtual display"
export WINEPREFIX=$scratch/prefix
mkdir -p "$scratch/window"
python3 "$root/tests/windows/window.py" "$out/kladivo-$version-windows-x64" "$scratch/window" \
  "$native/kladivo-replay" "$native/game" || fail "the real window under wine"
wineserver -k 2>/dev/null || true

echo "== windows: the packages again from another folder, byte for byte"
again=$scratch/second-build
KLADIVO_NATIVE_MAKE_ASSETS=$native/make-assets "$root/scripts/windows.sh" --no-tests "$again" >"$scratch/again.log" 2>&1 ||
  {
    tail -20 "$scratch/again.log" >&2
    fail "the second build"
  }
if diff <(tail -2 "$out/sums") <(tail -2 "$scratch/again.log"); then
  echo "windows: both builds made the same zip and installer"
else
  fail "the second build's packages differ"
fi

if ((failures)); then
  echo "windows: $failures check(s) failed" >&2
  exit 1
fi
echo "windows: every check passed"
