#!/usr/bin/env bash
# Builds kladivo (installing what is missing) and runs every test: the unit and replay tests, the
# same tests again under AddressSanitizer and UndefinedBehaviorSanitizer, and the end-to-end suite
# that plays the real game in a virtual X display.
set -euo pipefail
cd "$(dirname "$0")"

# Each phase's wall time and the CPU time of what it ran (user + system, every process it waited
# for), printed as a table when the run ends, green or red. On a shared machine the wall time
# varies with the load; the CPU time says what the phase itself cost.
times_file=$(mktemp)
cpu_now() {
  # `times` must run in this shell (a subshell knows none of its children): user and system time
  # of the shell itself, then of every child waited for so far.
  times >"$times_file"
  cpu=$(awk '{ for (i = 1; i <= 2; i++) { split($i, a, /[ms]/); t += a[1] * 60 + a[2] } } END { printf "%d", t + 0.5 }' \
    "$times_file")
}
phase_name="" phase_start=$SECONDS phase_cpu=0 phase_times=()
phase() {
  cpu_now
  if [[ -n "$phase_name" ]]; then
    phase_times+=("$(printf '%5d s wall %5d s CPU  %s' $((SECONDS - phase_start)) $((cpu - phase_cpu)) "$phase_name")")
  fi
  phase_name=$1 phase_start=$SECONDS phase_cpu=$cpu
  if [[ -n "$phase_name" ]]; then echo "== $phase_name"; fi
}
phase_table() {
  phase ""
  echo "== Time per phase (load average at the end: $(cut -d' ' -f1-3 /proc/loadavg))"
  if ((${#phase_times[@]})); then printf '%s\n' "${phase_times[@]}"; fi
  printf '%5d s wall %5d s CPU  in all\n' "$SECONDS" "$cpu"
  rm -f "$times_file"
}
trap phase_table EXIT

phase "Installing what is missing, and the release build"
scripts/setup.sh --tests
jobs=$(nproc 2>/dev/null || echo 2)

phase "Unit and replay tests"
(cd build && ctest --output-on-failure -j"$jobs")

phase "The build under AddressSanitizer and UndefinedBehaviorSanitizer"
# The same sources: it takes the files the release tree's generator made, and runs each test
# program in a few shards rather than a process a test.
cmake -S . -B build-sanitize -DKLADIVO_SANITIZE=ON -DKLADIVO_GAME=OFF -DKLADIVO_TESTS=ON -DCMAKE_BUILD_TYPE=Debug \
  -DKLADIVO_GAME_FILES="$PWD/build/game" -DKLADIVO_TEST_SHARDS=4 >/dev/null
cmake --build build-sanitize -j"$jobs"
phase "The same tests under the sanitizers"
(cd build-sanitize && ctest --output-on-failure -j"$jobs")

phase "Fuzzing the picture decoders, 20 s a target"
scripts/fuzz.sh 20

if [[ -x tests/e2e/run.sh ]]; then
  phase "End to end: the real game in a virtual display"
  tests/e2e/run.sh build
fi

if [[ -x bench/run.sh ]]; then
  phase "The benchmark in its short check mode (it runs; its figures are not judged)"
  bench/run.sh build --check
fi
