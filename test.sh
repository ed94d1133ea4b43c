#!/usr/bin/env bash
# Builds kladivo (installing what is missing) and runs every test: the unit and replay tests, the
# same tests again under AddressSanitizer and UndefinedBehaviorSanitizer, the fuzzers, the
# end-to-end suite that plays the real game in a virtual X display, the benchmark's check, the
# Debian packages built and started, and the house style.
#
# Usage: ./test.sh [--install] [STAGE]   with no STAGE, every stage; with one, only that stage (and
# the release build it needs), for a quick loop:
#   unit      the unit and replay tests (ctest in build/)
#   sanitize  the same tests compiled by clang under the sanitizers, in build-sanitize/
#   fuzz      each fuzz target (pictures, sessions, sounds, file reads) for 20 s
#   e2e       the end-to-end suite on the real game in a virtual display
#   bench     the benchmark in its short check mode
#   web       the game's web page built with Emscripten (its libraries from Debian's sources, once
#             per version into the deps cache) and played in Debian's headless Chromium
#   package   the Debian packages built, checked by lintian and started from their menu entry,
#             unpacked into a scratch folder; with --install, or in CI (where CI is set), installed
#             on this system with apt-get, started, then purged (needs no release build)
#   style     clang-format, the include check of src/layers.txt, shellcheck, pyflakes and pycodestyle
#             over the checked-in files (no build)
#   windows   the Windows game cross-built with its zip and installer, proven under wine
#             (tests/windows/run.sh, in build-windows/)
set -euo pipefail
cd "$(dirname "$0")"

# Every stage as NAME:LANE, in the order a full run takes them: after the build, the lanes run
# side by side, each its stages in this order. A stage is its line here and its function
# stage_NAME below.
stage_list=(
  style:checks
  unit:checks
  sanitize:checks
  fuzz:checks
  windows:checks
  e2e:play
  bench:play
  web:play
  package:play
)
stages="${stage_list[*]%:*}"
only="" package_options=()
for arg in "$@"; do
  case "$arg" in
    --install) package_options+=(--install) ;;
    -h | --help)
      sed -n '2,/^set -euo pipefail$/{/^set /d; s/^# \{0,1\}//; p}' "$0"
      exit 0
      ;;
    *)
      if [[ -n "$only" || " $stages " != *" $arg "* ]]; then
        echo "usage: ./test.sh [--install] [STAGE], STAGE one of: $stages" >&2
        exit 2
      fi
      only=$arg
      ;;
  esac
done

# Each phase's wall time and the CPU time of what it ran (user + system, every process it waited
# for), printed as a table when the run ends, green or red. On a shared machine the wall time
# varies with the load; the CPU time says what the phase itself cost.
stats=$(mktemp -d)
cpu_now() {
  # `times` must run in the shell that waited (a subshell knows none of its parent's children):
  # user and system time of the shell itself, then of every child waited for so far.
  local file=$stats/times.$BASHPID  # named here: inside $(...) BASHPID is another process's
  times >"$file"
  cpu=$(awk '{ for (i = 1; i <= 2; i++) { split($i, a, /[ms]/); t += a[1] * 60 + a[2] } } END { printf "%d", t + 0.5 }' \
    "$file")
}
lane_name="" phase_name="" phase_start=$SECONDS phase_cpu=0
phase() {
  cpu_now
  if [[ -n "$phase_name" ]]; then
    printf '%5d s wall %5d s CPU  %s%s\n' $((SECONDS - phase_start)) $((cpu - phase_cpu)) \
      "${lane_name:+[$lane_name] }" "$phase_name" >>"$stats/phases"
  fi
  phase_name=$1 phase_start=$SECONDS phase_cpu=$cpu
  if [[ -n "$phase_name" ]]; then echo "== $phase_name"; fi
}
phase_table() {
  phase ""
  echo "== Time per phase (load average at the end: $(cut -d' ' -f1-3 /proc/loadavg))"
  cat "$stats/phases" 2>/dev/null || true
  printf '%5d s wall %5d s CPU  in all\n' "$SECONDS" "$cpu"
  rm -rf "$stats"
}
trap phase_table EXIT

# The lanes of a full run (scripts/lanes.sh): each phase of a lane is marked with its name in the
# table, and the lane's last phase is closed as the lane ends.
# shellcheck source=scripts/lanes.sh
source scripts/lanes.sh
in_lane() {
  lane_name=$1 phase_name=""
  shift
  "$@"
}
end_of_lane() { phase ""; }
lane_end=end_of_lane

# The stages, each on its own.
stage_unit() {
  phase "Unit and replay tests"
  (cd build && ctest --output-on-failure -j"$jobs")
}
stage_sanitize() {
  phase "The build under AddressSanitizer and UndefinedBehaviorSanitizer"
  # The same sources, compiled by clang: in under half of gcc's time, and a second compiler's
  # view of the code. It takes the files the release tree's generator made (the generator's own
  # test makes them again and compares them byte for byte), and runs each test program in a few
  # shards rather than a process a test.
  # A tree that gcc configured starts afresh: on a change of compiler CMake empties the cache and
  # would drop the options below with it, leaving a tree without the sanitizers.
  if [[ -f build-sanitize/CMakeCache.txt ]] && ! grep -q '^CMAKE_CXX_COMPILER:.*clang++$' build-sanitize/CMakeCache.txt; then
    rm -rf build-sanitize
  fi
  cmake -S . -B build-sanitize -DCMAKE_CXX_COMPILER=clang++ -DKLADIVO_SANITIZE=ON -DKLADIVO_GAME=OFF \
    -DKLADIVO_TESTS=ON -DCMAKE_BUILD_TYPE=Debug \
    -DKLADIVO_GAME_FILES="$PWD/build/game" -DKLADIVO_TEST_SHARDS=4 >/dev/null
  cmake --build build-sanitize -j"$jobs"
  phase "The same tests under the sanitizers"
  (cd build-sanitize && ctest --output-on-failure -j"$jobs")
}
stage_fuzz() {
  phase "Fuzzing the picture decoders, the session reader, the sound check and the file reads, 20 s a target"
  scripts/fuzz.sh 20
}
stage_e2e() {
  phase "End to end: the real game in a virtual display"
  tests/e2e/run.sh build
}
stage_bench() {
  phase "The benchmark in its short check mode (it runs; its figures are not judged)"
  bench/run.sh build --check
}
stage_web() {
  phase "web: the game's page built with Emscripten and played in headless Chromium"
  scripts/setup.sh --web
  tests/web/run.sh build
}
stage_package() {
  phase "package: the Debian packages built, checked by lintian, and started from their menu entry"
  tests/package/run.sh "${package_options[@]}"
}
stage_windows() {
  phase "windows: the Windows game and its packages, proven under wine"
  tests/windows/run.sh build build-windows
}
stage_style() {
  phase "The house style: clang-format, the layers' includes, shellcheck, pyflakes and pycodestyle"
  scripts/check-style.sh
}

jobs=$(nproc 2>/dev/null || echo 2)
if [[ "$only" == style ]]; then
  stage_style
  exit
fi
if [[ "$only" == package ]]; then
  phase "Installing what is missing"
  scripts/setup.sh --package
  stage_package
  exit
fi

phase "Installing what is missing, and the release build"
scripts/setup.sh --tests --package
phase ""

if [[ -n "$only" ]]; then
  "stage_$only"
  exit
fi

# After the build, two lanes side by side. The end-to-end suite and the benchmark run in real
# time and mostly wait on the game's own clock (the play lane, where the package stage comes last:
# its compiling would take the CPU that the game on the display needs); the checks lane takes the
# CPU they leave, at the lowest priority, so that the game on the virtual display still gets the
# CPU when it asks.
lane_stages() {
  local lane=$1 entry
  if [[ "$lane" == checks ]]; then renice -n 19 -p "$BASHPID" >/dev/null; fi
  for entry in "${stage_list[@]}"; do
    if [[ "${entry#*:}" == "$lane" ]]; then "stage_${entry%:*}"; fi
  done
}
lane_start "$stats" checks in_lane checks lane_stages checks
lane_start "$stats" play in_lane play lane_stages play
lanes_passed
