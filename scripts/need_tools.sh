# shellcheck shell=bash
# The check that the programs a script runs are installed. Source it, then
#   need_tools WHO OPTION TOOL...
# which ends the script with status 2 at the first TOOL that is not on the PATH, saying
# "WHO: TOOL is missing (scripts/setup.sh OPTION installs it)".
need_tools() {
  local who=$1 option=$2 tool
  shift 2
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null; then
      echo "$who: $tool is missing (scripts/setup.sh $option installs it)" >&2
      exit 2
    fi
  done
}
