#!/usr/bin/env bash
# Runs every libFuzzer program in BUILD_DIR/fuzz for SECONDS each.
#   scripts/run-fuzzers.sh BUILD_DIR SECONDS
# Each starts from its seeds in fuzz/corpus/<name>/, copied to a temporary
# work corpus so the repository stays as it is. A crash (or a sanitizer
# report, a timeout, running out of memory) fails the run; the input that
# caused it is kept in BUILD_DIR/fuzz-artifacts/<name>/ to reproduce with
#   BUILD_DIR/fuzz/<name> BUILD_DIR/fuzz-artifacts/<name>/crash-...
set -euo pipefail

if [ $# -lt 1 ] || [ $# -gt 2 ]; then
  echo "usage: $0 BUILD_DIR [SECONDS]" >&2
  exit 2
fi
build=$(cd "$1" && pwd)
seconds=${2:-30}
repo=$(cd "$(dirname "$0")/.." && pwd)

work=$(mktemp -d "${TMPDIR:-/tmp}/jk-fuzz.XXXXXX")
trap 'rm -rf "$work"' EXIT

# The fuzz programs are the executable files directly in BUILD_DIR/fuzz.
mapfile -t programs < <(find "$build/fuzz" -maxdepth 1 -type f -perm -u+x | sort)
if [ ${#programs[@]} -eq 0 ]; then
  echo "run-fuzzers: no fuzz programs in $build/fuzz (build the 'fuzzers' target first)" >&2
  exit 1
fi

failed=()
for exe in "${programs[@]}"; do
  name=$(basename "$exe")
  corpus="$work/$name/corpus"
  artifacts="$build/fuzz-artifacts/$name"
  mkdir -p "$corpus" "$artifacts"
  if [ -d "$repo/fuzz/corpus/$name" ]; then
    cp -R "$repo/fuzz/corpus/$name/." "$corpus/"
  fi
  extra=()
  echo "== $name: ${seconds} s"
  log="$work/$name/log"
  if (cd "$work/$name" && "$exe" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 \
        -artifact_prefix="$artifacts/" -print_final_stats=1 ${extra[@]+"${extra[@]}"} "$corpus" >"$log" 2>&1); then
    grep -E '^stat::(number_of_executed_units|peak_rss_mb|new_units_added)' "$log" || true
    grep -E 'DONE' "$log" | grep -oE 'exec/s: [0-9]+' || true
  else
    echo "== $name FAILED; last lines of its log:"
    tail -n 60 "$log"
    echo "== input kept in $artifacts/"
    failed+=("$name")
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "run-fuzzers: failed: ${failed[*]}" >&2
  exit 1
fi
echo "run-fuzzers: ${#programs[@]} fuzz programs ran ${seconds} s each without a failure"
