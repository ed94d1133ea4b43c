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

# shellcheck source=../../scripts/need_tools.sh
source "$repo/scripts/need_tools.sh"
need_tools e2e --tests Xvfb xdpyinfo xdotool xwininfo import convert identify fc-match cc python3

# The game, the replay harness and the files folder, as the tree now stands.
if ! cmake --build "$build" --target kladivo kladivo-replay game_files -j2 >/dev/null; then
  echo "e2e: building kladivo in $build failed" >&2
  exit 2
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/kladivo-e2e.XXXXXX")
xvfb_pids=()
cleanup() {
  # Every game the suite started, then the displays.
  cat "$work"/*/pids 2>/dev/null | while read -r pid; do kill -KILL "$pid" 2>/dev/null; done
  for pid in "${xvfb_pids[@]}"; do
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  done
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

if ! cc -O2 -o "$work/xprobe" "$here/probes/xprobe.c" -lXfixes -lX11; then
  echo "e2e: cannot build xprobe (needs libx11-dev and libxfixes-dev)" >&2
  exit 2
fi

# The cases run in lanes side by side (the lanes of suite.py's case list), each on a display of its own: most of
# their time goes to playing levels at the game's own pace, so a lane leaves the machine mostly
# idle. With E2E_ONLY, the chosen cases run in one lane.
lanes=1
if [[ -z "${E2E_ONLY:-}" ]] && ! lanes=$(python3 "$here/suite.py" --lane-count); then
  echo "e2e: suite.py cannot tell its lanes" >&2
  exit 2
fi
# shellcheck source=../../scripts/xvfb.sh
source "$repo/scripts/xvfb.sh"
displays=()
for lane in $(seq "$lanes"); do
  if ! start_xvfb "$work/xvfb.log" $((100 + $$ % 400)) $((130 + $$ % 400)); then
    echo "e2e: Xvfb did not start:" >&2
    cat "$work/xvfb.log" >&2
    exit 2
  fi
  xvfb_pids+=("$xvfb_pid")
  displays+=("$xvfb_display")
done
export DISPLAY=${displays[0]}
# SDL must not find a session bus or a sound card of the machine's own.
export DBUS_SESSION_BUS_ADDRESS=disabled:
unset KLADIVO_TEST_SEED

# The platform layer's tests that need a real X server (on SDL's dummy driver, as ctest runs
# them, they skip).
x11_failed=0
if [[ -z "${E2E_ONLY:-}" && -e "$build/kladivo_platform_tests" ]]; then
  echo "== the platform layer on a real X server"
  if ! cmake --build "$build" --target kladivo_platform_tests -j2 >/dev/null ||
    ! SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$build/kladivo_platform_tests" --gtest_filter='X11*:PadLoop*' \
      --gtest_brief=1; then
    echo "e2e: the platform layer's X11 tests failed" >&2
    x11_failed=1
  fi
fi

failures=$build/e2e-failures
rm -rf "$failures"
gallery=${KLADIVO_GALLERY_DIR:-$build/screenshots}
# One lane: the suite's own output. More: each line marked with its lane, and the sum at the end.
run_lane() {
  local lane=$1 lane_args=()
  if ((lanes > 1)); then lane_args=(--lane "$lane"); fi
  mkdir -p "$work/$lane"
  DISPLAY=${displays[$((lane - 1))]} python3 "$here/suite.py" --build "$build" --work "$work/$lane" \
    --xprobe "$work/xprobe" --gallery "$gallery" --failures "$failures" \
    ${E2E_ONLY:+--only "$E2E_ONLY"} "${lane_args[@]}"
}
status=0
if ((lanes == 1)); then
  run_lane 1 || status=1
else
  # shellcheck source=../../scripts/lanes.sh
  source "$repo/scripts/lanes.sh"
  mkdir "$work/lanes"
  for lane in $(seq "$lanes"); do lane_start "$work/lanes" "$lane" run_lane "$lane"; done
  lanes_passed || status=1
  passed=0 failed=0
  for lane in $(seq "$lanes"); do
    count=$(sed -n 's/^\([0-9]*\) passed, \([0-9]*\) failed$/\1 \2/p' "$work/lanes/$lane.log" | tail -n 1)
    if [[ -z "$count" ]]; then
      echo "e2e: lane $lane ended before its count" >&2
      count="0 1"
    fi
    read -r p f <<<"$count"
    passed=$((passed + p)) failed=$((failed + f))
  done
  echo "$passed passed, $failed failed"
fi
if ((x11_failed)); then status=1; fi
exit "$status"
