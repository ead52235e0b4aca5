#!/usr/bin/env bash
# Runs the tests of a build folder with ctest: each test program in one
# process, or in a few shards of it, with its tests in random order
# (GoogleTest's shuffle), so a test that leaves state behind for the next
# one fails here and not only on somebody's machine.
#
# Usage: scripts/run-tests.sh BUILD_DIR [SEED] [CTEST_ARGS...]
#   SEED (or the environment's GTEST_RANDOM_SEED) fixes the order, 1 to
#   99999; without one a random seed is taken. The seed is printed, and a
#   failure names the command that repeats the run. JOBS sets how many
#   test processes run at once (default: the number of CPUs).
set -uo pipefail

if [ $# -lt 1 ]; then
  echo "usage: $0 BUILD_DIR [SEED] [CTEST_ARGS...]" >&2
  exit 2
fi
build_dir=$(cd "$1" && pwd) || exit 2
shift
seed=${GTEST_RANDOM_SEED:-}
if [ $# -gt 0 ]; then
  [ -n "$1" ] && seed=$1
  shift
fi
if [ -z "$seed" ]; then
  seed=$(( (RANDOM * 32768 + RANDOM) % 99999 + 1 ))
fi
if ! [[ "$seed" =~ ^[0-9]+$ ]] || [ "$seed" -lt 1 ] || [ "$seed" -gt 99999 ]; then
  echo "seed must be a number from 1 to 99999: $seed" >&2
  exit 2
fi
jobs=${JOBS:-$(nproc)}

# GoogleTest reads these as its flags; nothing else of the caller's may
# narrow or repeat the run.
unset GTEST_FILTER GTEST_REPEAT GTEST_TOTAL_SHARDS GTEST_SHARD_INDEX
export GTEST_SHUFFLE=1 GTEST_RANDOM_SEED=$seed

echo "tests of $build_dir in random order, seed $seed"
start=$SECONDS
rm -rf "$build_dir/test-results"
(cd "$build_dir" && ctest --output-on-failure -j "$jobs" "$@")
status=$?
echo "tests took $((SECONDS - start))s, seed $seed"
# A test that skipped passed in ctest's eyes: each is named here, with why.
python3 "$(dirname "$0")/report-skips.py" "$build_dir/test-results"
if [ "$status" -ne 0 ]; then
  echo "repeat this order: $0 $build_dir $seed   (or one shard: cd into its folder and run the program with"
  echo "  GTEST_SHUFFLE=1 GTEST_RANDOM_SEED=$seed and the shard's GTEST_TOTAL_SHARDS/GTEST_SHARD_INDEX;"
  echo "  'ctest -N -V -R NAME' in $build_dir shows them)"
fi
exit $status
