#!/usr/bin/env bash
# Builds kladivo (installing what is missing) and runs every test: the unit and replay tests, the
# same tests again under AddressSanitizer and UndefinedBehaviorSanitizer, and the end-to-end suite
# that plays the real game in a virtual X display.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh --tests
jobs=$(nproc 2>/dev/null || echo 2)

echo "== Unit and replay tests"
(cd build && ctest --output-on-failure -j"$jobs")

echo "== The same under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build-sanitize -DKLADIVO_SANITIZE=ON -DKLADIVO_GAME=OFF -DKLADIVO_TESTS=ON -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build-sanitize -j"$jobs"
(cd build-sanitize && ctest --output-on-failure -j"$jobs")

echo "== Fuzzing the picture decoders, 20 s a target"
scripts/fuzz.sh 20

if [[ -x tests/e2e/run.sh ]]; then
  echo "== End to end: the real game in a virtual display"
  tests/e2e/run.sh build
fi

if [[ -x bench/run.sh ]]; then
  echo "== The benchmark in its short check mode (it runs; its figures are not judged)"
  bench/run.sh build --check
fi
