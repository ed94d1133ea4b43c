#!/usr/bin/env bash
# The Windows game under wine beside the Linux game, in one run on one virtual display: each
# plays level 1 with the same key pattern for PLAY_S seconds (quiet), then ends through its
# window; the table gives the six timers' fewest ticks against nominal, the CPU of the game's
# process (and of wineserver) in play, and the time from start to the map's first frame.
# Usage: bench/windows.sh BUILD_DIR WINDOWS_OUTDIR [PLAY_S]   (WINDOWS_OUTDIR from scripts/windows.sh)
# The wine figures also go to WINDOWS_OUTDIR/bench-figures.txt as "wine.NAME VALUE" lines, for
# bench/run.sh's table; KL_WINE_ONLY=1 (as bench/run.sh, which plays the Linux game itself) plays
# the Windows game alone.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if [[ $# -lt 2 || $# -gt 3 ]]; then
  echo "usage: bench/windows.sh BUILD_DIR WINDOWS_OUTDIR [PLAY_S]" >&2
  exit 2
fi
build=$(cd "$1" && pwd) || exit 2
win=$(cd "$2" && pwd) || exit 2
play_s=${3:-30}
version=$(sed -n 's/^project(kladivo VERSION \([0-9.]*\).*/\1/p' "$here/../CMakeLists.txt")
stage=$win/kladivo-$version-windows-x64
work=$(mktemp -d "${TMPDIR:-/tmp}/kladivo-bench-windows.XXXXXX")
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe="
export SDL_AUDIODRIVER=dummy DBUS_SESSION_BUS_ADDRESS=disabled: KLADIVO_FRAME_STATS=1 KLADIVO_TEST_SEED=263
xvfb_pid=""
cleanup() {
  wineserver -k 2>/dev/null
  if [[ -n "$xvfb_pid" ]]; then
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
  fi
  [[ -n "${KEEP:-}" ]] || rm -rf "$work"
}
trap cleanup EXIT
# shellcheck source=../scripts/xvfb.sh
source "$here/../scripts/xvfb.sh"
start_xvfb "$work/xvfb.log" 250 299 || {
  echo "bench: no Xvfb" >&2
  exit 2
}
export DISPLAY=$xvfb_display
wineboot -i >/dev/null 2>&1

# shellcheck source=play_pattern.sh
source "$here/play_pattern.sh"
# A program of the prefix kept running the whole run (cmd waiting on its input, which this
# script holds open): wine's server, desktop and services stay up between the plays, as Windows'
# own are on a player's machine, every start is timed with them up, and the server's CPU is that
# of one process.
mkfifo "$work/keep"
wine cmd <"$work/keep" >/dev/null 2>&1 &
exec 8>"$work/keep"
server=$(pgrep -n -x 'wineserver(64)?') || {
  echo "bench: wine's server did not start" >&2
  exit 2
}
# wine's services settle for a while after the prefix's start (its devices appear one by one,
# and the game's CPU in play came out half as high again as after a minute): the plays begin
# once wine's server has used under 1 % of a core for two seconds, 60 s at most.
settled=0
for waited in $(seq 2 2 60); do
  a=$(cpu_s "$server")
  sleep 2
  b=$(cpu_s "$server")
  if awk -v a="$a" -v b="$b" 'BEGIN { exit !((b - a) / 2 < 0.01) }'; then
    settled=1
    break
  fi
done
if ((settled)); then
  echo "bench: wine settled in $waited s" >&2
else
  echo "bench: wine's server was still busy after 60 s: its figures include that" >&2
fi

now_ms() { date +%s%3N; }
window_corner() {
  xwininfo -id "$(xdotool search --onlyvisible --name '^Form1$' | head -n 1)" |
    awk -F: '/Absolute upper-left X/ { x = $2 } /Absolute upper-left Y/ { y = $2 } END { print x + 0, y + 0 }'
}

# measure LABEL PROCESS_PATTERN COMMAND...: one play; the figures go to $work/LABEL.figures.
measure() {
  local label=$1 pattern=$2 log=$work/$1.log start pid="" dx dy g0 t0 g1 t1 s0 s1
  shift 2
  start=$(now_ms)
  (cd "$build/game" && exec "$@") 2>"$log" >/dev/null &
  local launcher=$!
  for _ in $(seq 300); do
    xdotool search --onlyvisible --name '^Form1$' >/dev/null 2>&1 && break
    sleep 0.05
  done
  pid=$(pgrep -n -f "$pattern")
  sleep 1.5
  # The keys go to the game's window: with no window manager the focus is left where the last
  # game's window was (nowhere, once it has closed), and the keys would be lost.
  xdotool windowfocus --sync "$(xdotool search --onlyvisible --name '^Form1$' | head -n 1)"
  read -r dx dy < <(window_corner)
  # The client area lies inside wine's frame: its corner is found as the bench does on Linux.
  if [[ "$label" == windows ]]; then dx=$((dx + 4)) dy=$((dy + 8)); fi
  xdotool mousemove $((dx + 255)) $((dy + 200)) click 1
  sleep 0.5
  g0=$(cpu_s "$pid") t0=$(now_ms) s0=$(cpu_s "$server")
  play_pattern $(($(date +%s) + play_s))
  g1=$(cpu_s "$pid") t1=$(now_ms) s1=$(cpu_s "$server")
  xdotool key --window "$(xdotool search --onlyvisible --name '^Form1$' | head -n 1)" alt+F4
  # The game ends through its window and prints its figures; a signal only if it does not.
  for _ in $(seq 100); do
    kill -0 "$launcher" 2>/dev/null || break
    sleep 0.1
  done
  kill -TERM "$pid" 2>/dev/null
  wait "$launcher" 2>/dev/null
  # A Windows program's standard error ends its lines with CR LF.
  tr -d '\r' <"$log" >"$log.txt"
  log=$log.txt
  {
    echo "cpu $(awk "BEGIN { print ($g1 - $g0) * 100000 / ($t1 - $t0) }")"
    [[ "$label" == windows ]] && echo "wineserver_cpu $(awk "BEGIN { print ($s1 - $s0) * 100000 / ($t1 - $t0) }")"
    echo "start_to_map_ms $(($(sed -n 's/^kladivo-stats first-frame-unix-ms //p' "$log") - start))"
    awk '/^kladivo-stats timer/ { s = $5 / ($5 + $7); if (min == "" || s < min) min = s } END { print "fewest_ticks_share", min }' "$log"
  } >"$work/$label.figures"
}

if [[ -z "${KL_WINE_ONLY:-}" ]]; then measure linux "^$build/kladivo\$" "$build/kladivo"; fi
measure windows "$stage/kladivo.exe" wine "$stage/kladivo.exe"
fig() { awk -v k="$2" '$1 == k { print $2 }' "$work/$1.figures" 2>/dev/null; }
{
  echo "wine.ticks $(fig windows fewest_ticks_share)"
  echo "wine.cpu $(fig windows cpu)"
  echo "wine.wineserver_cpu $(fig windows wineserver_cpu)"
  echo "wine.map_ms $(fig windows start_to_map_ms)"
} >"$win/bench-figures.txt"
if [[ -n "${KL_WINE_ONLY:-}" ]]; then
  cat "$win/bench-figures.txt"
  exit 0
fi
printf '%-44s %10s %10s\n' "figure ($play_s s of level 1, quiet)" "Linux" "wine"
printf '%-44s %10.4f %10.4f\n' "fewest ticks / nominal of the six timers" "$(fig linux fewest_ticks_share)" \
  "$(fig windows fewest_ticks_share)"
printf '%-44s %10.1f %10.1f\n' "CPU % of a core, the game" "$(fig linux cpu)" "$(fig windows cpu)"
printf '%-44s %10s %10.1f\n' "CPU % of a core, wineserver" "-" "$(fig windows wineserver_cpu)"
printf '%-44s %10d %10d\n' "start to the map's first frame, ms" "$(fig linux start_to_map_ms)" \
  "$(fig windows start_to_map_ms)"
