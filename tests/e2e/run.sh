#!/usr/bin/env bash
# Plays the real kladivo in a virtual X display of its own and checks what it shows, sounds and
# reports. Usage: tests/e2e/run.sh BUILD_DIR   (a build configured with the game)
# Writes the gallery to BUILD_DIR/screenshots/ (KLADIVO_GALLERY_DIR=docs/screenshots refreshes README's). Ends with "N passed, N failed"; non-zero on a failure.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
if [[ $# -ne 1 ]]; then
  echo "usage: tests/e2e/run.sh BUILD_DIR" >&2
  exit 2
fi
build=$(cd "$1" && pwd) || exit 2

for tool in Xvfb xdpyinfo xdotool xwininfo import convert identify fc-match cc python3; do
  if ! command -v "$tool" >/dev/null; then
    echo "e2e: $tool is missing (scripts/setup.sh --tests installs it)" >&2
    exit 2
  fi
done

# The game, the replay harness and the files folder, as the tree now stands.
if ! cmake --build "$build" --target kladivo kladivo-replay game_files -j2 >/dev/null; then
  echo "e2e: building kladivo in $build failed" >&2
  exit 2
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/kladivo-e2e.XXXXXX")
xvfb_pid=""
cleanup() {
  # Every game the suite started, then the display.
  if [[ -f "$work/pids" ]]; then
    while read -r pid; do kill -KILL "$pid" 2>/dev/null; done <"$work/pids"
  fi
  if [[ -n "$xvfb_pid" ]]; then
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
  fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

if ! cc -O2 -o "$work/xprobe" "$here/xprobe.c" -lXfixes -lX11; then
  echo "e2e: cannot build xprobe (needs libx11-dev and libxfixes-dev)" >&2
  exit 2
fi

# The display. -noreset: by default Xvfb resets whenever its last client leaves and, while it
# resets, drops every connection it has accepted but not yet answered; a game starting in that
# moment finds no display (SDL then falls back to a window-less driver). The suite's own polls
# and the game just ended are such last clients, so the reset must not happen.
# The display number is ours to choose (-displayfd can fail to write it); a number taken by
# another server at the same moment makes this Xvfb give up, and the next number is tried.
display=""
for n in $(seq $((100 + $$ % 400)) $((130 + $$ % 400))); do
  [[ -e /tmp/.X$n-lock || -e /tmp/.X11-unix/X$n ]] && continue
  Xvfb ":$n" -noreset -screen 0 1600x900x24 -nolisten tcp 2>"$work/xvfb.log" &
  xvfb_pid=$!
  # Ready once the lock file names this server and a client is answered.
  for _ in $(seq 200); do
    kill -0 "$xvfb_pid" 2>/dev/null || break
    if [[ "$(tr -d ' ' 2>/dev/null </tmp/.X$n-lock)" == "$xvfb_pid" ]] && xdpyinfo -display ":$n" >/dev/null 2>&1; then
      display=":$n"
      break
    fi
    sleep 0.05
  done
  [[ -n "$display" ]] && break
  kill "$xvfb_pid" 2>/dev/null
  wait "$xvfb_pid" 2>/dev/null
  xvfb_pid=""
done
if [[ -z "$display" ]]; then
  echo "e2e: Xvfb did not start:" >&2
  cat "$work/xvfb.log" >&2
  exit 2
fi
export DISPLAY="$display"
# SDL must not find a session bus or a sound card of the machine's own.
export DBUS_SESSION_BUS_ADDRESS=disabled:
unset KLADIVO_TEST_SEED

# The platform layer's tests that need a real X server (on SDL's dummy driver, as ctest runs
# them, they skip).
x11_failed=0
if [[ -z "${E2E_ONLY:-}" && -e "$build/kladivo_platform_tests" ]]; then
  echo "== the platform layer on a real X server"
  if ! cmake --build "$build" --target kladivo_platform_tests -j2 >/dev/null ||
    ! SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$build/kladivo_platform_tests" --gtest_filter='X11*' \
      --gtest_brief=1; then
    echo "e2e: the platform layer's X11 tests failed" >&2
    x11_failed=1
  fi
fi

python3 "$here/suite.py" --build "$build" --work "$work" --xprobe "$work/xprobe" \
  --gallery "${KLADIVO_GALLERY_DIR:-$build/screenshots}" ${E2E_ONLY:+--only "$E2E_ONLY"}
status=$?
if ((x11_failed)); then status=1; fi
exit "$status"
