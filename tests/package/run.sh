#!/usr/bin/env bash
# Builds kladivo's Debian packages and checks them as a player gets them: lintian on the packages
# and the .changes, then the game started from its menu entry in a virtual X display until it
# shows the map. Usage: tests/package/run.sh [--install] [--packages DIR]
#   --install        install the packages on this system with apt-get, start the installed game,
#                    then purge both and check that none of their files is left (the default in
#                    CI, where CI is set; needs root or sudo). Without it the packages are unpacked
#                    with dpkg-deb -x into a scratch folder and the game starts from there.
#   --packages DIR   check the packages scripts/package.sh built into DIR instead of building them
# Ends with "N passed, N failed"; non-zero on a failure.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
usage() {
  echo "usage: tests/package/run.sh [--install] [--packages DIR]" >&2
  exit 2
}
install=0 packages=""
if [[ -n "${CI:-}" ]]; then install=1; fi
while (($#)); do
  case "$1" in
    --install) install=1 ;;
    --packages) (($# > 1)) || usage; packages=$(cd "$2" && pwd) || exit 2; shift ;;
    *) usage ;;
  esac
  shift
done

# shellcheck source=../../scripts/need_tools.sh
source "$repo/scripts/need_tools.sh"
need_tools package --package dpkg-deb lintian desktop-file-validate appstreamcli Xvfb xdpyinfo xdotool convert identify \
  cc python3
as_root=()
if ((install)) && [[ $(id -u) -ne 0 ]]; then
  if ! command -v sudo >/dev/null; then
    echo "package: installing the packages needs root or sudo" >&2
    exit 2
  fi
  as_root=(sudo)
fi

passed=0 failed=0
check() {  # check NAME DETAIL COMMAND...: runs the command, prints ok or FAIL with the detail
  local name=$1 detail=$2
  shift 2
  if "$@"; then
    echo "ok   $name"
    passed=$((passed + 1))
  else
    echo "FAIL $name${detail:+: $detail}"
    failed=$((failed + 1))
  fi
}

# World-readable: apt's download user reads the packages from here.
work=$(mktemp -d "${TMPDIR:-/tmp}/kladivo-package-test.XXXXXX") && chmod 755 "$work"
xvfb_pid="" installed=0
cleanup() {
  cat "$work/pids" 2>/dev/null | while read -r pid; do kill -KILL "$pid" 2>/dev/null; done
  if [[ -n "$xvfb_pid" ]]; then
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
  fi
  # A run that stops half way leaves nothing of the game on the system.
  if ((installed)); then "${as_root[@]}" apt-get purge -y -qq kladivo kladivo-data >/dev/null 2>&1; fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

if [[ -z "$packages" ]]; then
  echo "== building the packages"
  start=$SECONDS
  "$repo/scripts/package.sh" "$work/debs" || exit 1
  echo "   ($((SECONDS - start)) s)"
  packages=$work/debs
fi
shopt -s nullglob
changes=("$packages"/kladivo_*.changes) game=("$packages"/kladivo_*.deb) data=("$packages"/kladivo-data_*.deb)
if ((${#changes[@]} != 1 || ${#game[@]} != 1 || ${#data[@]} != 1)); then
  echo "package: $packages should hold one kladivo .changes, one kladivo and one kladivo-data package" >&2
  exit 2
fi
version=$(dpkg-deb -f "${game[0]}" Version)

echo "== lintian"
lintian --fail-on error,warning "${changes[0]}" >"$work/lintian.log" 2>&1
lintian_status=$?
lintian_out=$(grep -v '^running with root privileges' "$work/lintian.log")
check "lintian finds no error and no warning in the packages or the .changes" "$lintian_out" \
  test "$lintian_status" -eq 0 -a -z "$lintian_out"

how="unpacked with dpkg-deb -x"
if ((install)); then how="installed with apt-get"; fi
echo "== the game from its menu entry ($how)"
if ! cc -O2 -o "$work/xprobe" "$repo/tests/e2e/probes/xprobe.c" -lXfixes -lX11; then
  echo "package: cannot build xprobe (needs libx11-dev and libxfixes-dev)" >&2
  exit 2
fi
# shellcheck source=../../scripts/xvfb.sh
source "$repo/scripts/xvfb.sh"
if ! start_xvfb "$work/xvfb.log" $((430 + $$ % 60)) $((460 + $$ % 60)); then
  echo "package: Xvfb did not start:" >&2
  cat "$work/xvfb.log" >&2
  exit 2
fi
export DISPLAY=$xvfb_display DBUS_SESSION_BUS_ADDRESS=disabled:

# What each package holds, as the paths dpkg will create: files, links and folders.
contents() { dpkg-deb --fsys-tarfile "$1" | tar -t | sed -e 's|^\./|/|' -e 's|/$||' | grep -v '^/\?$'; }
contents "${game[0]}" >"$work/paths" && contents "${data[0]}" >>"$work/paths"

if ((install)); then
  for p in kladivo kladivo-data; do
    if dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null | grep -qv '^not-installed$'; then
      echo "package: $p is already on this system; the test would replace it and then purge it" >&2
      exit 2
    fi
  done
  # The folders that are there before belong to others too; those that are not must go with the game.
  while read -r path; do [[ -e "$path" || -L "$path" ]] || echo "$path"; done <"$work/paths" >"$work/new-paths"
  installed=1
  (cd "$packages" && "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq \
    "./${game[0]##*/}" "./${data[0]##*/}" >"$work/apt.log" 2>&1)
  check "apt-get installs both packages" "$(tail -n 20 "$work/apt.log")" test $? -eq 0
  root=/
else
  mkdir "$work/root"
  dpkg-deb -x "${game[0]}" "$work/root" && dpkg-deb -x "${data[0]}" "$work/root"
  check "dpkg-deb -x unpacks both packages" "" test $? -eq 0
  root=$work/root
fi

python3 "$here/installed_game.py" --root "$root" --version "${version%-*}" --xprobe "$work/xprobe" --work "$work" |
  tee "$work/game.log"
game_status=${PIPESTATUS[0]}
passed=$((passed + $(grep -c '^ok ' "$work/game.log"))) failed=$((failed + $(grep -c '^FAIL ' "$work/game.log")))
if ((game_status != 0)) && ! grep -q '^FAIL ' "$work/game.log"; then
  check "the installed game's check ran to its end" "" false
fi

if ((install)); then
  echo "== apt-get purge"
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq kladivo kladivo-data >"$work/apt.log" 2>&1
  check "apt-get purges both packages" "$(tail -n 20 "$work/apt.log")" test $? -eq 0
  installed=0
  status=$(dpkg-query -W -f='${db:Status-Status} ' kladivo kladivo-data 2>/dev/null)
  check "dpkg knows neither package any more" "$status" test -z "${status//not-installed /}"
  left=$(while read -r path; do [[ -e "$path" || -L "$path" ]] && echo "$path"; done <"$work/new-paths")
  check "no file or folder of theirs is left" "$left" test -z "$left"
fi
echo "$passed passed, $failed failed"
((failed == 0))
