#!/usr/bin/env bash
# The house style, checked: every C++ file as clang-format writes it (.clang-format), and
# clang-tidy's checks (.clang-tidy) over the project's own files of a build's compile database.
#
#   tools/check-style.sh [BUILD_DIR]    # default build/native; exit code 1 on any finding
#
# `make format` rewrites the files as clang-format wants them.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck disable=SC1091
. "$here/help.sh"
answer_help "$0" "$@"
cd "$here/.."
build=${1:-build/native}
status=0

mapfile -t sources < <(git ls-files '*.cpp' '*.h')
# Each file against clang-format's output: its --dry-run flags the end comment of every inline
# namespace though it would write the line unchanged.
unformatted=()
for f in "${sources[@]}"; do
  clang-format "$f" | cmp -s - "$f" || unformatted+=("$f")
done
if [ ${#unformatted[@]} -gt 0 ]; then
  printf 'check-style: not as clang-format writes it: %s\n' "${unformatted[@]}"
  echo "check-style: make format rewrites them"
  status=1
fi

if [ ! -f "$build/compile_commands.json" ]; then
  echo "check-style: no $build/compile_commands.json: build the preset first"
  exit 1
fi
# The project's own translation units; GoogleTest's sources are Debian's, not ours.
top=$(pwd)
mapfile -t units < <(python3 - "$build/compile_commands.json" "$top" <<'PY'
import json, os, sys
top = sys.argv[2] + os.sep
for entry in json.load(open(sys.argv[1])):
    path = os.path.normpath(os.path.join(entry["directory"], entry["file"]))
    if path.startswith(top) and path[len(top):].split(os.sep)[0] in ("src", "tests", "bench"):
        print(path)
PY
)
# GCC's precompiled headers are no use to clang: the database without them, in a folder of its
# own, each unit then reading its headers itself.
db=$(mktemp -d "${TMPDIR:-/tmp}/orvane-tidy.XXXXXX")
trap 'rm -rf "$db"' EXIT
python3 - "$build/compile_commands.json" "$db/compile_commands.json" <<'PY'
import json, re, sys
entries = json.load(open(sys.argv[1]))
for entry in entries:
    entry["command"] = re.sub(r" -Winvalid-pch| -include \S*cmake_pch\.hxx", "", entry["command"])
json.dump(entries, open(sys.argv[2], "w"))
PY
if ! out=$(run-clang-tidy -quiet -p "$db" "${units[@]}" 2>&1); then
  printf '%s\n' "$out" | sed 's/\x1b\[[0-9;]*m//g' | grep -E 'error:|warning:' -A3 || printf '%s\n' "$out"
  echo "check-style: clang-tidy found the above"
  status=1
fi
[ $status -eq 0 ] && echo "check-style: ${#sources[@]} files formatted, ${#units[@]} checked by clang-tidy"
exit $status
