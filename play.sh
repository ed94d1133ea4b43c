#!/usr/bin/env bash
# Builds kladivo (installing what is missing) and starts it in the folder of its pictures and sounds.
# Builds only the game: the tests and what they need are ./test.sh's.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
cd build/game
exec ../kladivo "$@"
