# shellcheck shell=bash
# Starts a virtual X display for the end-to-end suite and the benchmark. Source it, then call
#   start_xvfb LOG FIRST LAST [WIDTHxHEIGHT]
# which starts Xvfb (1600x900 unless told) on the first free display number in FIRST..LAST and sets $xvfb_display
# (":N") and $xvfb_pid (a child of the calling shell, for it to kill and wait for); it fails,
# with Xvfb's last words in LOG, when no number works.
#
# -noreset: by default Xvfb resets whenever its last client leaves and, while it resets, drops
# every connection it has accepted but not yet answered; a game starting in that moment finds no
# display (SDL then falls back to a window-less driver). Polls and a game just ended are such
# last clients, so the reset must not happen.
# The number is ours to choose (-displayfd can fail to write it); a number taken by another
# server at the same moment makes this Xvfb give up, and the next number is tried.
start_xvfb() {
  local log=$1 first=$2 last=$3 size=${4:-1600x900} n pid
  xvfb_display="" xvfb_pid=""
  for n in $(seq "$first" "$last"); do
    [[ -e /tmp/.X$n-lock || -e /tmp/.X11-unix/X$n ]] && continue
    Xvfb ":$n" -noreset -screen 0 "${size}x24" -nolisten tcp 2>"$log" &
    pid=$!
    # Ready once the lock file names this server and a client is answered.
    for _ in $(seq 200); do
      kill -0 "$pid" 2>/dev/null || break
      if [[ "$(tr -d ' ' 2>/dev/null </tmp/.X$n-lock)" == "$pid" ]] && xdpyinfo -display ":$n" >/dev/null 2>&1; then
        # shellcheck disable=SC2034  # read by the script that sourced this one
        xvfb_display=":$n" xvfb_pid=$pid
        return 0
      fi
      sleep 0.05
    done
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  done
  return 1
}
