#!/usr/bin/env bash
# Runs every benchmark program of BUILD_DIR/bench, one after the other,
# pinned to two processors (JK_BENCH_CPUS, 0,1 by default; empty: not
# pinned), so that a figure and its peer share the same two cores whatever
# else runs on the machine. Each figure line carries the load as it was
# printed; each program's load before and after is printed too.
# Usage: scripts/run-benchmarks.sh BUILD_DIR [benchmark options...]
# A program fails when it does not run through, and when one of its figures
# was refused ("UNTRUSTED": its two sides could not differ); the run fails
# then, naming those programs at its end.
set -euo pipefail

if [ $# -lt 1 ]; then
  echo "usage: $0 BUILD_DIR [benchmark options...]" >&2
  exit 2
fi
build_dir=$1
shift
bench_dir="$build_dir/bench"
if [ ! -d "$bench_dir" ]; then
  echo "no benchmarks in $bench_dir (Google Benchmark missing, or JK_BENCH=OFF)" >&2
  exit 1
fi

cpus=${JK_BENCH_CPUS-0,1}
pin=()
if [ -n "$cpus" ]; then
  if command -v taskset >/dev/null 2>&1; then
    pin=(taskset -c "$cpus")
  else
    echo "taskset missing: the benchmarks run unpinned" >&2
  fi
fi

load() {
  echo "load $1: $(cut -d' ' -f1-3 /proc/loadavg) on $("${pin[@]}" nproc) of $(nproc --all) processors"
}

# Every verdict line, gathered for a table at the end.
figures=$(mktemp)
output=$(mktemp)
trap 'rm -f "$figures" "$output"' EXIT

failed=()
found=0
while IFS= read -r -d '' program; do
  found=1
  echo "== $(basename "$program")"
  load before
  "${pin[@]}" "$program" "$@" | tee "$output" || failed+=("$(basename "$program")")
  grep -E '^(peer|floor|beside|UNTRUSTED):' "$output" >>"$figures" || true
  load after
done < <(find "$bench_dir" -maxdepth 1 -type f -executable -print0 | sort -z)

if [ "$found" -eq 0 ]; then
  echo "no benchmark programs in $bench_dir" >&2
  exit 1
fi
echo "== every figure"
cat "$figures"
load "at the end"
if [ "${#failed[@]}" -gt 0 ]; then
  echo "FAILED: ${failed[*]} (a program that did not run through, or an UNTRUSTED figure above)" >&2
  exit 1
fi
