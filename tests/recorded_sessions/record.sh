#!/usr/bin/env bash
# Records the sessions of this folder anew: the end-to-end suite plays level 1 to the end picture,
# level 3, the missing hammer-landing sound's error box (opened and closed), levels 2, 4 and 5, and
# level 2 beside two busy processes, each in the real window under Xvfb with --record, and the
# sessions replace the ones here. For a change that is meant to alter what the game does; commit
# the new files with it. About 8 minutes. level1-format1.session.gz is not recorded again: written
# in the session format before today's, it is the test that old sessions still play back.
# Usage: tests/recorded_sessions/record.sh BUILD_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if [[ $# -ne 1 ]]; then
  echo "usage: tests/recorded_sessions/record.sh BUILD_DIR" >&2
  exit 2
fi
kept=$(mktemp -d "${TMPDIR:-/tmp}/kladivo-sessions.XXXXXX")
trap 'rm -rf "$kept"' EXIT
for only in map_and_level_1 level_3 missing_sound levels_for_sessions; do
  KLADIVO_SESSIONS_DIR=$kept E2E_ONLY=$only "$here/../e2e/run.sh" "$1"
done
for name in level1 level2 level3 level4 level5 level2-busy no-landing-sound; do
  gzip -9nc "$kept/$name.session" >"$here/$name.session.gz"
done
ls -l "$here"/*.session.gz
