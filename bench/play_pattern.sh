# shellcheck shell=bash
# Shared by bench/run.sh and bench/windows.sh, so that every game they compare plays the same.

# CPU seconds (user + system) a process has used so far.
cpu_s() {
  awk -v hz="$(getconf CLK_TCK)" '{ sub(/^.*\) /, ""); print ($12 + $13) / hz }' "/proc/$1/stat" 2>/dev/null || echo 0
}

# The fixed key pattern of a play until the second UNTIL (date +%s), about 3.5 s a round:
# walking, a jump with steps in the air, a shot, steps back, and a held key whose auto-repeat
# walks on. The keys go to the window that has the focus.
play_pattern() {
  local until=$1
  while (($(date +%s) < until)); do
    xdotool key --delay 60 d d d d d d w d d d space a a a a
    sleep 0.3
    xdotool keydown d
    sleep 1.2
    xdotool keyup d
    sleep 0.3
    xdotool key --delay 60 w space a a
    sleep 0.5
  done
}
