#!/usr/bin/env bash
# Builds kladivo (installing what is missing) and runs every test: the unit and replay tests, the
# same tests again under AddressSanitizer and UndefinedBehaviorSanitizer, and the end-to-end suite
# that plays the real game in a virtual X display.
set -euo pipefail
cd "$(dirname "$0")"

# Each phase's wall time, printed as a table when the run ends, green or red.
phase_name="" phase_start=$SECONDS phase_times=()
phase() {
  if [[ -n "$phase_name" ]]; then
    phase_times+=("$(printf '%5d s  %s' $((SECONDS - phase_start)) "$phase_name")")
  fi
  phase_name=$1 phase_start=$SECONDS
  if [[ -n "$phase_name" ]]; then echo "== $phase_name"; fi
}
phase_table() {
  phase ""
  echo "== Time per phase"
  if ((${#phase_times[@]})); then printf '%s\n' "${phase_times[@]}"; fi
  printf '%5d s  in all\n' "$SECONDS"
}
trap phase_table EXIT

phase "Installing what is missing, and the release build"
scripts/setup.sh --tests
jobs=$(nproc 2>/dev/null || echo 2)

phase "Unit and replay tests"
(cd build && ctest --output-on-failure -j"$jobs")

phase "The build under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build-sanitize -DKLADIVO_SANITIZE=ON -DKLADIVO_GAME=OFF -DKLADIVO_TESTS=ON -DCMAKE_BUILD_TYPE=Debug >/dev/null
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
