#!/usr/bin/env bash
# Builds kladivo's Debian packages twice, the second time in another folder at another depth, with
# another umask, time zone, locale and number of jobs, and checks that the two give byte-identical
# packages. Prints each package's sha256 sum; on a difference, the files that differ inside (with
# diffoscope's report when diffoscope is installed). Takes two package builds' time.
# Usage: tests/package/reproducible.sh
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
if (($#)); then
  echo "usage: tests/package/reproducible.sh" >&2
  exit 2
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/kladivo-reproducible.XXXXXX")
trap 'rm -rf "$work"' EXIT
# Both builds take the sources from one snapshot of the tree, so that an edit made meanwhile
# reaches neither (outside a git checkout, scripts/package.sh copies all of the snapshot).
mkdir "$work/sources" "$work/second"
(cd "$repo" && git ls-files -z --cached --others --exclude-standard |
  while IFS= read -r -d '' f; do [[ -e "$f" ]] && printf '%s\0' "$f"; done |
  tar --null -T - -cf -) | tar -xf - -C "$work/sources"
echo "== first build"
(umask 022 && TZ=UTC LC_ALL=C.UTF-8 DEB_BUILD_OPTIONS=parallel=2 "$work/sources/scripts/package.sh" "$work/first-out")
echo "== second build"
mkdir -p "$work/second/a/deeper/folder"
(umask 002 && TZ=Pacific/Auckland LC_ALL=C TMPDIR=$work/second/a/deeper/folder DEB_BUILD_OPTIONS=parallel=1 \
  "$work/sources/scripts/package.sh" "$work/second-out")

status=0
cd "$work/first-out"
for deb in *.deb; do
  if cmp -s "$deb" "../second-out/$deb"; then
    echo "ok   $(sha256sum "$deb")"
  else
    echo "FAIL $deb differs between the builds:"
    mkdir -p "$work/x1/$deb" "$work/x2/$deb"
    dpkg-deb -R "$deb" "$work/x1/$deb" && dpkg-deb -R "../second-out/$deb" "$work/x2/$deb"
    diff -r --brief "$work/x1/$deb" "$work/x2/$deb" | sed "s|$work/||g" || true
    if command -v diffoscope >/dev/null; then diffoscope --text - "$deb" "../second-out/$deb" | head -n 60 || true; fi
    status=1
  fi
done
exit "$status"
