#!/usr/bin/env bash
# Builds kladivo (installing what is missing) and starts it in the folder of its pictures and sounds,
# with the arguments given: ./play.sh --record bug.session writes a session to attach to a bug
# report, taken against the folder this was started from; ./play.sh --play bug.session shows one
# again (kladivo --help lists them all). Builds the game and kladivo-replay, which plays a session
# headless (cd build/game && ../kladivo-replay SESSION); the tests and what they need are ./test.sh's.
set -euo pipefail
KLADIVO_START_DIR=$(pwd 2>/dev/null || true)
export KLADIVO_START_DIR
cd "$(dirname "$0")"
scripts/setup.sh
cd build/game
exec ../kladivo "$@"
