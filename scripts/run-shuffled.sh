#!/usr/bin/env bash
# Runs each test program of a build once whole, its tests in random order
# (--gtest_shuffle), the programs in parallel. ctest starts one process per
# test case, so a test that leaves state behind for the next one in the same
# process only shows here.
#
# Usage: scripts/run-shuffled.sh BUILD_DIR [SEED]
#   SEED (or the environment's GTEST_RANDOM_SEED) fixes the order, 1 to
#   99999; without one a random seed is taken. The seed is printed, and a
#   failing program is named with the command that repeats its run.
#   JOBS sets how many programs run at once (default: the number of CPUs);
#   TIMEOUT the seconds one program may take (default 1200). Each
#   program's whole output is kept in BUILD_DIR/shuffled/<program>.log.
set -uo pipefail

if [ $# -lt 1 ] || [ $# -gt 2 ]; then
  echo "usage: $0 BUILD_DIR [SEED]" >&2
  exit 2
fi
build_dir=$(cd "$1" && pwd) || exit 2
seed=${2:-${GTEST_RANDOM_SEED:-}}
if [ -z "$seed" ]; then
  seed=$(( (RANDOM * 32768 + RANDOM) % 99999 + 1 ))
fi
if ! [[ "$seed" =~ ^[0-9]+$ ]] || [ "$seed" -lt 1 ] || [ "$seed" -gt 99999 ]; then
  echo "seed must be a number from 1 to 99999: $seed" >&2
  exit 2
fi
# gtest reads GTEST_* variables as flags; the seed goes on the command line.
unset GTEST_RANDOM_SEED GTEST_SHUFFLE GTEST_REPEAT GTEST_FILTER
jobs=${JOBS:-$(nproc)}
limit=${TIMEOUT:-1200}

mapfile -d '' found < <(find "$build_dir/tests" -type f -executable -name 'test_*' -print0 | sort -z)
if [ "${#found[@]}" -eq 0 ]; then
  echo "no test programs below $build_dir/tests" >&2
  exit 1
fi

# The longest programs start first, so that the slowest does not start last
# when there are fewer slots than programs: the seconds a program's tests
# took in ctest's last run (its cost data), 0 when there is none.
cost_of() {
  local program=$1 costs=$build_dir/Testing/Temporary/CTestCostData.txt
  [ -f "$costs" ] || { echo 0; return; }
  find "$build_dir/tests" -name '*_tests.cmake' -exec cat {} + |
    awk -v p="$program" -v costs="$costs" '
      BEGIN { while ((getline line < costs) > 0) { split(line, f, " "); cost[f[1]] = f[3] } }
      /^add_test\(/ { name = $1; sub(/^add_test\(\[=\[/, "", name); sub(/\]=\]$/, "", name)
                      if ($2 == p) sum += cost[name] }
      END { printf "%d\n", sum * 1000 }'
}
programs=()
while read -r _ program; do
  programs+=("$program")
done < <(for program in "${found[@]}"; do echo "$(cost_of "$program") $program"; done | sort -k1,1nr -k2)

logs=$build_dir/shuffled
rm -rf "$logs"
mkdir -p "$logs"

echo "shuffled runs of ${#programs[@]} test programs, seed $seed"
start=$SECONDS

# One program, from its own build folder and with the flags ctest gives it;
# writes its exit status next to its log.
run_one() {
  local program=$1 log=$2
  (cd "$(dirname "$program")" &&
    timeout "$limit" "$program" --gtest_shuffle --gtest_random_seed="$seed" \
      --gtest_also_run_disabled_tests) \
    >"$log" 2>&1
  echo $? >"$log.status"
}

running=0
for program in "${programs[@]}"; do
  if [ "$running" -ge "$jobs" ]; then
    wait -n
    running=$((running - 1))
  fi
  run_one "$program" "$logs/$(basename "$program").log" &
  running=$((running + 1))
done
wait

failed=0
for program in "${found[@]}"; do
  name=$(basename "$program")
  status=$(cat "$logs/$name.log.status" 2>/dev/null || echo 1)
  if [ "$status" -eq 0 ]; then
    echo "  ok      $name"
    continue
  fi
  failed=$((failed + 1))
  if [ "$status" -eq 124 ]; then
    what="timed out after ${limit}s"
  elif [ "$status" -gt 128 ]; then
    what="crashed (signal $((status - 128)))"
  else
    what="failed (exit $status)"
  fi
  echo "  FAILED  $name: $what"
  # The failed tests, and the end of the output, where a crash names the
  # test that was running.
  echo "----- $name, seed $seed (whole output: $logs/$name.log)"
  grep -F '[  FAILED  ]' "$logs/$name.log" | sort -u
  echo "----- last lines:"
  tail -n 30 "$logs/$name.log"
  echo "----- repeat: (cd $(dirname "$program") && ./$name --gtest_shuffle --gtest_random_seed=$seed)"
done

echo "shuffled runs took $((SECONDS - start))s, seed $seed: $failed of ${#programs[@]} programs failed"
[ "$failed" -eq 0 ]
