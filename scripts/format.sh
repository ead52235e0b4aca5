#!/usr/bin/env bash
# Formats our C++ sources with the rules of .clang-format.
#
#   scripts/format.sh            rewrites the files in place
#   scripts/format.sh --check    changes nothing; lists the files that differ
#                                and fails if there is any
#
# Either form takes file names to limit it to those files.
set -euo pipefail
cd "$(dirname "$0")/.."

check=0
if [ "${1:-}" = --check ]; then
  check=1
  shift
fi

files=("$@")
if [ ${#files[@]} -eq 0 ]; then
  mapfile -t files < <(git ls-files --cached --others --exclude-standard -- 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' \
    'bench/*.cpp' 'bench/*.h' 'fuzz/*.cpp' 'fuzz/*.h')
fi

if [ $check -eq 0 ]; then
  printf '%s\n' "${files[@]}" | xargs -P "$(nproc)" -n 16 clang-format -i --style=file
  exit 0
fi

# A broken .clang-format would make every file differ: say so once instead.
clang-format --style=file --assume-filename=src/x.cpp --dump-config >/dev/null
differ=()
for f in "${files[@]}"; do
  if ! clang-format --style=file --dry-run --Werror "$f" 2>/dev/null; then
    differ+=("$f")
  fi
done
if [ ${#differ[@]} -gt 0 ]; then
  printf 'not formatted: %s\n' "${differ[@]}"
  echo "${#differ[@]} of ${#files[@]} files differ from .clang-format (scripts/format.sh rewrites them)"
  exit 1
fi
echo "all ${#files[@]} files formatted"
