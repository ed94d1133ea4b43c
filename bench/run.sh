#!/usr/bin/env bash
# Measures the real kladivo in a virtual X display of its own, beside the floor program (floor.c:
# the least any software-drawn SDL2 game here costs), and prints one table.
#
# Usage: bench/run.sh BUILD_DIR [--check]
#   full mode (for people, about 14 minutes): 60 s of level 1 with a fixed key pattern, quiet and
#     then with two busy processes beside it, each also with the game recording a session
#     (--record); idle on the map at start and after a level, with how often the game wakes (every
#     thread) and its CPU; ten starts; the floor program under the same loads, and idle; five
#     replays of a 5-minute play in kladivo-replay; the loudness of the mix in each level, quiet
#     play and then busy play, heard through SDL's disk driver and measured with sox; where they
#     are installed, the web page in headless Chromium and the Windows game under wine.
#   --check (for the test suite, about 20 s): every step for a few seconds, only to show that the
#     benchmark works; its figures mean nothing and nothing is asserted about them.
# Writes the table to stdout and to BUILD_DIR/bench/table.txt, the raw figures to BUILD_DIR/bench/figures.txt,
# and the sessions recorded to BUILD_DIR/bench/*.session (each is played back headless: in step or not
# is a figure of the table); a full run also writes the table into docs/PERFORMANCE.md (its bench
# block), ready to commit.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if [[ $# -lt 1 || $# -gt 2 || ( $# -eq 2 && "$2" != "--check" ) ]]; then
  echo "usage: bench/run.sh BUILD_DIR [--check]" >&2
  exit 2
fi
build=$(cd "$1" && pwd) || exit 2
check=0
[[ "${2:-}" == "--check" ]] && check=1

if ((check)); then
  PLAY_S=5 IDLE_S=2 STARTS=2 REPLAYS=1 MIX_S=3 MIX_LEVELS=1
else
  PLAY_S=60 IDLE_S=10 STARTS=10 REPLAYS=5 MIX_S=20 MIX_LEVELS="1 2 3 4 5"
fi

# shellcheck source=../scripts/need_tools.sh
source "$here/../scripts/need_tools.sh"
need_tools bench --tests Xvfb xdotool xdpyinfo cc pkg-config python3 sox
if ! cmake --build "$build" --target kladivo kladivo-replay game_files -j2 >/dev/null; then
  echo "bench: building kladivo in $build failed" >&2
  exit 2
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/kladivo-bench.XXXXXX")
xvfb_pid=""
pids=()  # every program this script started, ended on the way out
cleanup() {
  for pid in "${pids[@]}"; do kill -KILL "$pid" 2>/dev/null; done
  if [[ -n "$xvfb_pid" ]]; then
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
  fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# shellcheck disable=SC2046
if ! cc -O2 -o "$work/floor" "$here/floor.c" $(pkg-config --cflags --libs sdl2); then
  echo "bench: cannot build the floor program (needs libsdl2-dev)" >&2
  exit 2
fi

if ! cc -O2 -o "$work/xprobe" "$here/../tests/e2e/probes/xprobe.c" -lXfixes -lX11; then
  echo "bench: cannot build xprobe (needs libx11-dev and libxfixes-dev)" >&2
  exit 2
fi

# A display of our own, numbered from 40 on.
# shellcheck source=../scripts/xvfb.sh
source "$here/../scripts/xvfb.sh"
if ! start_xvfb "$work/xvfb.log" 40 99; then
  echo "bench: no Xvfb could be started:" >&2
  cat "$work/xvfb.log" >&2
  exit 2
fi
export DISPLAY=$xvfb_display
export DBUS_SESSION_BUS_ADDRESS=disabled:
export SDL_AUDIODRIVER=dummy  # the mixer still mixes; nothing reaches a sound card
results="$work/results"
: >"$results"

# shellcheck source=play_pattern.sh
source "$here/play_pattern.sh"
now_s() { date +%s.%N; }
# How often a program has been woken so far: the context switches of all its threads (the
# sound device's and the display's included), those it asked for by waiting and those the
# scheduler made.
sleeps() {
  cat "/proc/$1"/task/*/status 2>/dev/null | awk '/^(non)?voluntary_ctxt_switches/ { n += $2 } END { print n + 0 }'
}
note() { echo "$1 $2" >>"$results"; }

busy_pids=()
start_busy() {
  for _ in 1 2; do
    (while :; do :; done) &
    busy_pids+=($!)
    pids+=($!)
  done
}
stop_busy() {
  for pid in "${busy_pids[@]}"; do kill -KILL "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; done
  busy_pids=()
}

# Starts a program in the game's folder; sets $prog_pid.
start_prog() {
  local log=$1 seed=$2
  shift 2
  (cd "$build/game" && exec env KLADIVO_FRAME_STATS=1 KLADIVO_TEST_SEED="$seed" "$@") 2>"$log" >/dev/null &
  prog_pid=$!
  pids+=("$prog_pid")
}

# Ends a program the way closing its window does (SDL turns SIGTERM into a quit) and waits.
stop_prog() {
  kill -TERM "$1" 2>/dev/null
  for _ in $(seq 100); do
    kill -0 "$1" 2>/dev/null || break
    sleep 0.05
  done
  kill -KILL "$1" 2>/dev/null
  wait "$1" 2>/dev/null
}

wait_window() {
  for _ in $(seq 200); do
    xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 && return 0
    sleep 0.05
  done
  echo "bench: the window \"$1\" did not show" >&2
  return 1
}

X_W=268 X_H=128  # where the window's client area lies (no window manager)
click_at() {
  xdotool mousemove $((X_W + $1)) $((X_H + $2)) click 1
}

# Clicks a point of the scene in the game's window shown at SCALE: from the client area's corner,
# or centred in it (fullscreen).
click_scene() {
  local x=$1 y=$2 scale=$3 place=$4 wx wy ww wh
  read -r wx wy ww wh < <(xwininfo -id "$(xdotool search --onlyvisible --name '^Form1$' | head -n 1)" |
    awk -F: '/Absolute upper-left X/ { x = $2 } /Absolute upper-left Y/ { y = $2 } /Width/ { w = $2 }
             /Height/ { h = $2 } END { print x, y, w, h }')
  if [[ "$place" == centred ]]; then
    wx=$((wx + (ww - 1201 * scale) / 2)) wy=$((wy + (wh - 581 * scale) / 2))
  fi
  xdotool mousemove $((wx + x * scale)) $((wy + y * scale)) click 1
}

# One measured play of level 1: CPU of the game and of the X server over the play only. With
# SCALE and PLACE the game runs with the further arguments and is clicked at that scale. A label
# ending in "_rec" has the game write a session meanwhile (--record): its size and whether it
# plays back in step are figures too.
measure_play() {
  local label=$1 scale=${2:-1} place=${3:-corner} log="$work/play-$1.log" run0 session="$work/$1.session"
  shift $(($# < 3 ? $# : 3))
  run0=$(now_s)
  if [[ "$label" == *_rec ]]; then
    start_prog "$log" 263 "$build/kladivo" --record "$session" "$@"
  else
    start_prog "$log" 263 "$build/kladivo" "$@"
  fi
  local game=$prog_pid
  wait_window Form1 || return 1
  sleep 1.2
  if ((scale == 1)) && [[ "$place" == corner ]]; then click_at 255 200; else click_scene 255 200 "$scale" "$place"; fi
  sleep 0.5
  local g0 x0 t0 g1 x1 t1
  g0=$(cpu_s "$game") x0=$(cpu_s "$xvfb_pid") t0=$(now_s)
  play_pattern $(($(date +%s) + PLAY_S))
  g1=$(cpu_s "$game") x1=$(cpu_s "$xvfb_pid") t1=$(now_s)
  note "$label.rss_mb" "$(awk '/VmHWM/ { print $2 / 1024 }' "/proc/$game/status")"
  stop_prog "$game"
  note "$label.run_s" "$(awk "BEGIN { print $(now_s) - $run0 }")"
  note "$label.cpu" "$(awk "BEGIN { print ($g1 - $g0) * 100 / ($t1 - $t0) }")"
  note "$label.xcpu" "$(awk "BEGIN { print ($x1 - $x0) * 100 / ($t1 - $t0) }")"
  sed -n "s/^kladivo-stats /$label./p" "$log" >>"$results"
  if [[ -f "$session" ]]; then
    mkdir -p "$build/bench"
    cp "$session" "$build/bench/"
    note "$label.session_kb_per_min" "$(awk "BEGIN { print $(stat -c %s "$session") / 1024 / ($(now_s) - $run0) * 60 }")"
    local in_step=0
    (cd "$build/game" && "$build/kladivo-replay" "$session" >/dev/null 2>"$work/$label.replay") && in_step=1
    note "$label.session_in_step" "$in_step"
  fi
}

measure_floor() {
  local label=$1 log="$work/floor-$1.log"
  start_prog "$log" 0 "$work/floor" $((PLAY_S + 30))
  local floor=$prog_pid
  wait_window floor || return 1
  local g0 x0 t0 g1 x1 t1
  g0=$(cpu_s "$floor") x0=$(cpu_s "$xvfb_pid") t0=$(now_s)
  sleep $((PLAY_S - 1))
  g1=$(cpu_s "$floor") x1=$(cpu_s "$xvfb_pid") t1=$(now_s)
  note "$label.rss_mb" "$(awk '/VmHWM/ { print $2 / 1024 }' "/proc/$floor/status")"
  stop_prog "$floor"
  note "$label.cpu" "$(awk "BEGIN { print ($g1 - $g0) * 100 / ($t1 - $t0) }")"
  note "$label.xcpu" "$(awk "BEGIN { print ($x1 - $x0) * 100 / ($t1 - $t0) }")"
  sed -n "s/^floor-stats /$label./p" "$log" >>"$results"
}

# CPU of a program and of the X server while the program rests for IDLE_S seconds, and how often
# it wakes; the program is stopped after.
measure_resting() {
  local label=$1 pid=$2 g0 x0 t0 w0 g1 x1 t1 w1
  g0=$(cpu_s "$pid") x0=$(cpu_s "$xvfb_pid") w0=$(sleeps "$pid") t0=$(now_s)
  sleep "$IDLE_S"
  g1=$(cpu_s "$pid") x1=$(cpu_s "$xvfb_pid") w1=$(sleeps "$pid") t1=$(now_s)
  stop_prog "$pid"
  note "$label.cpu" "$(awk "BEGIN { print ($g1 - $g0) * 100 / ($t1 - $t0) }")"
  note "$label.xcpu" "$(awk "BEGIN { print ($x1 - $x0) * 100 / ($t1 - $t0) }")"
  note "$label.wakes" "$(awk "BEGIN { print ($w1 - $w0) / ($t1 - $t0) }")"
}

# CPU of the game while it only shows the map, and how often it wakes: at start, and after level 3
# has been played through (the planned play of the end-to-end suite), when the scene under the map
# still moves.
measure_idle() {
  local label=$1 log="$work/idle-$1.log"
  start_prog "$log" 50 "$build/kladivo"
  local game=$prog_pid
  wait_window Form1 || return 1
  sleep 1.5
  if [[ "$label" == "idle_after" ]]; then
    if ! python3 "$here/finish_level.py" --build "$build" --xprobe "$work/xprobe" >"$work/finish.log" 2>&1; then
      echo "bench: playing a level through failed:" >&2
      tail -n 5 "$work/finish.log" >&2
      stop_prog "$game"
      return 1
    fi
    sleep 1
  fi
  measure_resting "$label" "$game"
}

# The floor program idle: one frame shown, then a wait of 10 ms after another, as a game whose
# shortest timer ticks every 10 ms must wake (the game's six timers tick on under the map).
measure_idle_floor() {
  local log="$work/floor-idle.log"
  start_prog "$log" 0 "$work/floor" $((IDLE_S + 30)) --idle
  local floor=$prog_pid
  wait_window floor || return 1
  sleep 1.5
  measure_resting idle_floor "$floor"
}

# The mix as a player hears it: a level played quietly (walking to and fro, a shot now and then)
# for MIX_S seconds, then busily (the plays' key pattern: shots, jumps, the enemy) as long, the
# sound device being SDL's disk driver, which writes the mix in real time from the first sound
# (the click on the map) on. sox gives the loudness of each half; a clipped sample is one at full
# scale. Where the levels lie on the map: src/form/map_hot_areas.h.
MIX_CLICKS=([1]="255 200" [2]="1055 490" [3]="790 410" [4]="330 440" [5]="960 105")
mix_stats() {
  sox -t raw -r 44100 -e signed -b 16 -c 2 "$1" -n trim "$2" "$3" stats 2>&1 |
    awk '$1 == "Pk" && $2 == "lev" { pk = $4 } $1 == "RMS" && $2 == "lev" { rms = $4 } END { print pk, rms }'
}
measure_mix() {
  local level=$1 raw="$work/mix-$1.raw" log="$work/mix-$1.log" pk rms clipped
  local -a at
  read -ra at <<<"${MIX_CLICKS[$level]}"
  start_prog "$log" 263 env SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$raw" "$build/kladivo"
  local game=$prog_pid
  wait_window Form1 || return 1
  sleep 1.2
  click_at "${at[0]}" "${at[1]}"
  local until=$(($(date +%s) + MIX_S))
  while (($(date +%s) < until)); do
    xdotool keydown d
    sleep 1.5
    xdotool keyup d keydown a
    sleep 1.5
    xdotool keyup a key space
  done
  play_pattern $(($(date +%s) + MIX_S))
  stop_prog "$game"
  read -r pk rms < <(mix_stats "$raw" 0.5 $((MIX_S - 1)))
  note "mix$level.quiet_rms" "$rms"
  note "mix$level.quiet_peak" "$pk"
  read -r pk rms < <(mix_stats "$raw" "$MIX_S" "$MIX_S")
  note "mix$level.busy_rms" "$rms"
  note "mix$level.busy_peak" "$pk"
  clipped=$(od -An -v -t d2 -w2 "$raw" | awk '$1 >= 32767 || $1 <= -32768 { n++ } END { print n + 0 }')
  note "mix$level.clipped" "$clipped"
}

# Start to the first frame shown (the map, for the game), from the moment the program is started.
measure_starts() {
  local label=$1 prog=$2 title=$3
  shift 3
  for i in $(seq "$STARTS"); do
    local log="$work/start-$label-$i.log" t0
    t0=$(date +%s%3N)
    start_prog "$log" 0 "$prog" "$@"
    local pid=$prog_pid
    wait_window "$title" || return 1
    sleep 0.5
    stop_prog "$pid"
    local shown
    shown=$(sed -n 's/^\(kladivo\|floor\)-stats first-frame-unix-ms //p' "$log")
    # A start whose first frame came after the window was closed has no figure: the table shows "-".
    if [[ "$shown" =~ ^[0-9]+$ && "$shown" != 0 ]]; then note "$label.start_ms" "$((shown - t0))"; fi
  done
  return 0
}

# The replay harness playing 5 minutes of level 1 with the key pattern of the plays, REPLAYS times.
measure_replay() {
  python3 "$here/replay_speed.py" "$build" 300 "$REPLAYS" "$work/replay-play.txt" >>"$results"
}

load_before=$(cut -d' ' -f1 /proc/loadavg)
echo "bench: display $DISPLAY; $PLAY_S s plays, $IDLE_S s idle, $STARTS starts; load before: $(uptime)" >&2
failed=0
measure_replay || failed=1
measure_starts game "$build/kladivo" Form1 || failed=1
measure_starts floor "$work/floor" floor 3 || failed=1
measure_idle idle_start || failed=1
measure_idle_floor || failed=1
if ((check)); then
  echo "bench: idle after a level is left out of the check (a level takes a minute to play)" >&2
else
  measure_idle idle_after || failed=1
fi
for level in $MIX_LEVELS; do measure_mix "$level" || failed=1; done
measure_play quiet || failed=1
measure_play quiet_rec || failed=1
measure_floor floor_quiet || failed=1
start_busy
measure_play busy || failed=1
measure_play busy_rec || failed=1
measure_floor floor_busy || failed=1
stop_busy

# Today's screens: the scene at scale 2 and fullscreen on a 2560 x 1440 display of its own, with
# openbox (a window manager, for fullscreen to fill the screen), the same play as above.
small_display=$DISPLAY small_xvfb=$xvfb_pid
if ! command -v openbox >/dev/null; then
  echo "bench: openbox is missing (scripts/setup.sh --tests installs it); no rows for scale 2 and fullscreen" >&2
  failed=1
elif ! start_xvfb "$work/xvfb-large.log" 140 199 2560x1440; then
  echo "bench: no 2560 x 1440 Xvfb could be started" >&2
  failed=1
else
  pids+=("$xvfb_pid")
  export DISPLAY=$xvfb_display
  openbox --sm-disable >/dev/null 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q WINDOW && break
    sleep 0.05
  done
  measure_play scale2 2 corner --scale 2 || failed=1
  measure_play fullscreen 2 centred --fullscreen || failed=1
  export DISPLAY=$small_display
  xvfb_pid=$small_xvfb
fi
# The game's web page in headless Chromium beside the desktop game (full runs, where Emscripten and
# Chromium are installed: scripts/setup.sh --web): the browser's test, its play as long as the
# desktop's, its figures the table's browser rows.
if ((!check)) && command -v emcc >/dev/null 2>&1 && command -v chromium >/dev/null 2>&1; then
  if KL_PLAY_MS=$((PLAY_S * 1000)) "$here/../tests/web/run.sh" "$build" >"$work/web.log" 2>&1; then
    sed 's/^/web./' "$build/web-figures.txt" >>"$results"
  else
    echo "bench: the browser's page failed:" >&2
    tail -20 "$work/web.log" >&2
    failed=1
  fi
fi
# The Windows game under wine (full runs, where the cross compiler and wine are installed:
# scripts/setup.sh --windows): built into BUILD_DIR/windows, its play as long as the desktop's,
# its figures the table's Windows rows.
if ((!check)) && command -v x86_64-w64-mingw32-g++-posix >/dev/null 2>&1 && command -v wine >/dev/null 2>&1; then
  if KLADIVO_NATIVE_MAKE_ASSETS=$build/make-assets "$here/../scripts/windows.sh" --no-tests "$build/windows" \
    >"$work/windows-build.log" 2>&1 &&
    KL_WINE_ONLY=1 "$here/windows.sh" "$build" "$build/windows" "$PLAY_S" >"$work/windows.log" 2>&1; then
    cat "$build/windows/bench-figures.txt" >>"$results"
  else
    echo "bench: the Windows game failed:" >&2
    tail -20 "$work/windows-build.log" "$work/windows.log" >&2
    failed=1
  fi
fi
echo "bench: load after: $(uptime)" >&2

mkdir -p "$build/bench"
cp "$results" "$build/bench/figures.txt"
python3 "$here/table.py" "$results" | tee "$build/bench/table.txt"
if ((!check && !failed)); then  # a run with a failed step leaves the page as it was
  about="Written by \`bench/run.sh build\` on $(date -u '+%Y-%m-%d %H:%M') UTC at commit"
  about+=" $(git -C "$here" rev-parse --short HEAD 2>/dev/null || echo unknown), on $(nproc) cores;"
  about+=" load average $load_before before, $(cut -d' ' -f1 /proc/loadavg) after."
  python3 "$here/performance_page.py" "$here/../docs/PERFORMANCE.md" "$build/bench/table.txt" "$about" || failed=1
fi
if ((failed)); then
  echo "bench: a step failed (see above)" >&2
  exit 1
fi
