#!/usr/bin/env bash
# Builds kladivo (installing what is missing) and starts it in the folder of its pictures and sounds.
# Builds only the game: the tests and what they need are ./test.sh's. A session named by a
# relative path (--record bug.session) is taken against the folder this was started from.
set -euo pipefail
KLADIVO_START_DIR=$(pwd 2>/dev/null || true)
export KLADIVO_START_DIR
cd "$(dirname "$0")"
scripts/setup.sh
cd build/game
exec ../kladivo "$@"
