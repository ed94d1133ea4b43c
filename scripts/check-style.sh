#!/usr/bin/env bash
# Checks the house style of the checked-in files: every C and C++ file as .clang-format lays it
# out (clang-format --dry-run -Werror), every include against the table of what each folder may
# include (src/layers.txt, with the check's own test on a small tree first), every shell script
# through shellcheck (warnings and errors; sourced files followed), every Python file through
# pyflakes (faults: names undefined or unused, ...) and pycodestyle (the layout, lines of at most
# 120 like the C++). Prints what it finds and exits 1 if anything is found.
# Usage: scripts/check-style.sh
set -euo pipefail
cd "$(dirname "$0")/.."

# shellcheck source=need_tools.sh
source scripts/need_tools.sh
need_tools check-style --tests clang-format shellcheck git python3 pyflakes3 pycodestyle

status=0
mapfile -t sources < <(git ls-files '*.c' '*.cpp' '*.h')
if ! clang-format --dry-run -Werror "${sources[@]}"; then
  echo "check-style: the files above are not laid out as .clang-format says (clang-format -i FILE lays them out)" >&2
  status=1
fi

if ! test_output=$(python3 scripts/check_includes_test.py 2>&1); then
  echo "$test_output" >&2
  echo "check-style: the include check fails its own test (scripts/check_includes_test.py)" >&2
  status=1
elif ! python3 scripts/check_includes.py src/layers.txt "${sources[@]}"; then
  echo "check-style: the includes above leave their layer (src/layers.txt says what each folder may include)" >&2
  status=1
fi

mapfile -t scripts < <(git ls-files '*.sh' .ci/run)
if ! shellcheck -x -P SCRIPTDIR --severity=warning "${scripts[@]}"; then
  echo "check-style: shellcheck found the above" >&2
  status=1
fi
mapfile -t python < <(git ls-files '*.py')
if ! pyflakes3 "${python[@]}"; then
  echo "check-style: pyflakes found the above" >&2
  status=1
fi
if ! pycodestyle --max-line-length=120 "${python[@]}"; then
  echo "check-style: pycodestyle found the above" >&2
  status=1
fi
exit "$status"
