#!/usr/bin/env bash
# Runs clang-tidy with the checks of .clang-tidy over our .cpp files, in
# parallel, and fails on any warning. Needs a build folder configured with
# precompiled headers off and moc already run (`make lint` prepares build-lint).
#
#   scripts/tidy.sh BUILD-FOLDER [FILE...]    (default: every .cpp of ours)
#
# The fuzz targets are not in the compile database (they build with clang
# only); clang-tidy borrows the compile command of the nearest file for them,
# which may lack QtGui's folder (a parser of colours needs it).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:?usage: scripts/tidy.sh BUILD-FOLDER [FILE...]}" && pwd)"
shift

files=("$@")
if [ ${#files[@]} -eq 0 ]; then
  mapfile -t files < <(python3 - "$root" "$build/compile_commands.json" <<'EOF'
import json, os, sys
root, db = sys.argv[1], sys.argv[2]
dirs = tuple(os.path.join(root, d) + "/" for d in ("src", "tests", "bench", "fuzz"))
files = {os.path.normpath(os.path.join(e["directory"], e["file"])) for e in json.load(open(db))}
# moc's output lives in the build folder, which may sit below the source tree.
files = {f for f in files if f.startswith(dirs) and not f.startswith(os.path.dirname(db) + "/")}
fuzz = os.path.join(root, "fuzz")
files |= {os.path.join(fuzz, f) for f in os.listdir(fuzz) if f.endswith(".cpp")}
print("\n".join(sorted(files)))
EOF
  )
fi

logs="$(mktemp -d)"
trap 'rm -rf "$logs"' EXIT

# One log per file, so that parallel runs do not interleave their reports.
# The GCC compile commands may carry warning options clang does not know.
status=0
printf '%s\n' "${files[@]}" | xargs -P "${JOBS:-$(nproc)}" -I{} sh -c '
  log="$1/$(echo "$3" | tr / _).log"
  clang-tidy -p "$2" --quiet --warnings-as-errors="*" --extra-arg=-Wno-unknown-warning-option \
    --extra-arg=-isystem/usr/include/x86_64-linux-gnu/qt6/QtGui "$3" >"$log" 2>&1 \
    || echo "$3" >>"$1/failed"' sh "$logs" "$build" {} || status=$?

if [ -s "$logs/failed" ] || [ $status -ne 0 ]; then
  # A header's finding shows once per file that includes it: each once here.
  cat "$logs"/*.log | python3 -c '
import re, sys
seen, block = set(), []
def flush():
    text = "".join(block)
    if text and text not in seen:
        seen.add(text)
        sys.stdout.write(text)
for line in sys.stdin:
    if re.match(r"\d+ warnings? (generated|treated as errors)|Suppressed \d+ warnings|Use -header-filter|Error while processing", line):
        continue
    if re.match(r"\S+:\d+:\d+: (warning|error):", line):
        flush()
        block.clear()
    block.append(line)
flush()
'
  echo "clang-tidy: findings in $(sort -u "$logs/failed" 2>/dev/null | wc -l) of ${#files[@]} files"
  exit 1
fi
echo "clang-tidy: ${#files[@]} files clean"
