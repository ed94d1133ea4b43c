#!/usr/bin/env bash
# Builds kladivo's Debian packages (kladivo, kladivo-data and the debug symbols) into OUTDIR, with
# their .changes and .buildinfo. Usage: scripts/package.sh OUTDIR
# The packages are built the way Debian builds them, `dpkg-buildpackage -us -uc -b`, in a scratch
# copy of the sources as they stand (the files git knows or would add, none of the build folders),
# so that nothing of a build folder or of an earlier build reaches them. The build's log is
# OUTDIR/build.log. `scripts/setup.sh --package` installs what the build needs.
set -euo pipefail
if [[ $# -ne 1 || "$1" == -* ]]; then
  echo "usage: scripts/package.sh OUTDIR" >&2
  exit 2
fi
mkdir -p "$1"
out=$(cd "$1" && pwd)
repo=$(cd "$(dirname "$0")/.." && pwd)

# shellcheck source=need_tools.sh
source "$repo/scripts/need_tools.sh"
need_tools package --package dpkg-buildpackage dpkg-parsechangelog dh

version=$(dpkg-parsechangelog -l "$repo/debian/changelog" -S Version)
scratch=$(mktemp -d "${TMPDIR:-/tmp}/kladivo-package.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
src=$scratch/kladivo-${version%-*}
mkdir "$src"
if git -C "$repo" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  # The files of a checkout as they stand, edits included; a file deleted but not yet committed is left out.
  (cd "$repo" && git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' f; do [[ -e "$f" ]] && printf '%s\0' "$f"; done |
    tar --null -T - -cf -) | tar -xf - -C "$src"
else
  (cd "$repo" && tar --exclude='./build*' --exclude=./out -cf - .) | tar -xf - -C "$src"
fi

# One job a core unless DEB_BUILD_OPTIONS already says how many.
options=${DEB_BUILD_OPTIONS:-}
if [[ "$options" != *parallel=* ]]; then options+=" parallel=$(nproc 2>/dev/null || echo 2)"; fi
echo "Building the packages of kladivo $version (log: $out/build.log)"
if ! (cd "$src" && DEB_BUILD_OPTIONS=${options# } dpkg-buildpackage -us -uc -b) >"$out/build.log" 2>&1; then
  tail -n 40 "$out/build.log" >&2
  echo "package: dpkg-buildpackage failed (the whole log: $out/build.log)" >&2
  exit 1
fi
shopt -s nullglob
built=("$scratch"/*.deb "$scratch"/*.ddeb "$scratch"/*.changes "$scratch"/*.buildinfo)
mv -f "${built[@]}" "$out/"
cd "$out"
for f in "${built[@]}"; do
  printf '%8d KiB  %s\n' $(($(stat -c %s "${f##*/}") / 1024)) "${f##*/}"
done
