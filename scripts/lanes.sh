# shellcheck shell=bash
# Runs commands as lanes side by side: test.sh's stages and the end-to-end suite's displays. Source
# it, then
#   lane_start DIR NAME COMMAND...   runs COMMAND in a subshell of its own in the background, each
#                                    line of its output marked "[NAME] ", the output also kept in
#                                    DIR/NAME.log and its status left in DIR/NAME.status; with
#                                    $lane_end naming a function, that runs in the lane as it ends
#                                    (however it ends: an error under set -e included)
#   lanes_passed                     waits for the lanes started (only them: a display the caller
#                                    started is its child too), says which failed, and succeeds
#                                    when every one did
lane_names=() lane_pids=() lane_dir="" lane_end=""
lane_start() {
  local dir=$1 name=$2
  shift 2
  lane_dir=$dir
  lane_names+=("$name")
  (
    # shellcheck disable=SC2154  # status is set inside the trap itself
    trap 'status=$?; if [[ -n "$lane_end" ]]; then "$lane_end"; fi; echo "$status" >"$dir/$name.status"' EXIT
    "$@"
  ) 2>&1 | tee "$dir/$name.log" | sed -u "s/^/[$name] /" &
  lane_pids+=("$!")
}
lanes_passed() {
  local name ok=1
  wait "${lane_pids[@]}"
  for name in "${lane_names[@]}"; do
    if [[ "$(cat "$lane_dir/$name.status" 2>/dev/null)" != 0 ]]; then
      echo "== the $name lane failed (its lines are marked [$name])" >&2
      ok=0
    fi
  done
  ((ok))
}
