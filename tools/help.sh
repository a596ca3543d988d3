# shellcheck shell=bash
# --help for the project's shell scripts (each sources this): what the script's opening comment
# says it does.

# answer_help SCRIPT [ARG...]: when an ARG is -h or --help, prints SCRIPT's opening comment
# (the lines after #! up to the first that is no comment) and exits 0.
answer_help() {
  local script=$1 arg
  shift
  for arg in "$@"; do
    case "$arg" in
      -h | --help)
        awk 'NR == 1 && /^#!/ { next }
             /^# shellcheck / { next }
             /^#/ { sub(/^# ?/, ""); print; next }
             { exit }' "$script"
        exit 0
        ;;
    esac
  done
}
