#!/usr/bin/env bash
# The programs under AddressSanitizer and UndefinedBehaviorSanitizer: the
# sanitizer build's own test programs that drive no real program, then the
# release build's end-to-end test programs and its walker driving the
# sanitizer build's programs (JK_PROGRAMS_BUILD: the installation they make
# holds the sanitized programs). The end-to-end tests' own code is the
# release build's: what runs under the sanitizers there is the programs,
# and the tests run at the speed they were written for. The whole of the
# end-to-end tests does not fit CI's two cores, so each run takes one slice
# of every end-to-end program (GoogleTest's sharding: slice n of SHARES),
# chosen by a key (the commit, by default) and printed, so that a failing
# run can be repeated with the same slice; over the commits the slices come
# round in turn.
#
# Usage: scripts/run-sanitized.sh CLANG_BUILD RELEASE_BUILD
#   CLANG_BUILD   the configured sanitizer build (make clang-configure)
#   RELEASE_BUILD the configured release build (make configure)
# Environment:
#   UNIT_TESTS   ctest regex of the test programs that drive no program
#   UNIT_TARGETS their build targets (space-separated)
#   SHARES       how many slices each end-to-end program is cut into
#   SHARE        the slice to run (0 .. SHARES-1); else the key chooses
#   SHARE_KEY    the key (any text); else the commit of the source tree
#   SEED         the tests' order (1 to 99999, as scripts/run-tests.sh)
#   JOBS         build jobs; TEST_JOBS test processes at once
#   WALK_SEED, WALK_STEPS, WALK_MINUTES, WALK_GATE  the walk (make walk);
#                WALK_MINUTES=0 walks nothing
#
# A sanitizer report anywhere fails the run, also one from a program whose
# test did not look at how it ended: every report is written into one
# folder (log_path), shown when the run ends, and any report fails it.
set -uo pipefail

if [ $# -ne 2 ]; then
  echo "usage: $0 CLANG_BUILD RELEASE_BUILD" >&2
  exit 2
fi
scripts=$(cd "$(dirname "$0")" && pwd)
clang_build=$(cd "$1" && pwd) || exit 2
release_build=$(cd "$2" && pwd) || exit 2
: "${UNIT_TESTS:?}" "${UNIT_TARGETS:?}"
shares=${SHARES:-16}
jobs=${JOBS:-$(nproc)}
test_jobs=${TEST_JOBS:-$jobs}
seed=${SEED:-}
[ -n "$seed" ] || seed=$(( (RANDOM * 32768 + RANDOM) % 99999 + 1 ))

# The end-to-end programs: every test program of ctest's but the units and
# the install checks (shell scripts that start no sanitized program), the
# ones with the most shards (the longest) first.
mapfile -t programs < <(cd "$release_build" && ctest -N -LE '^install$' |
  sed -n 's/^ *Test *#[0-9]*: //p' | grep -Ev "$UNIT_TESTS" | sed 's/\.[0-9]*$//' |
  sort | uniq -c | sort -k1,1nr -k2 | awk '{ print $2 }')
if [ "${#programs[@]}" -eq 0 ]; then
  echo "no end-to-end tests in $release_build" >&2
  exit 2
fi
if [ -n "${SHARE:-}" ]; then
  share=$SHARE
  why="SHARE=$SHARE"
else
  key=${SHARE_KEY:-$(git -C "$scripts/.." rev-parse HEAD 2>/dev/null || date -u +%F)}
  # The first 32 bits of the key's SHA-1, so that any text (a commit, a
  # date) spreads over the slices alike.
  share=$(( 0x$(printf '%s' "$key" | sha1sum | cut -c1-8) % shares ))
  why="key $key"
fi
if ! [[ "$share" =~ ^[0-9]+$ ]] || [ "$share" -ge "$shares" ]; then
  echo "SHARE must be a number from 0 to $((shares - 1)): $share" >&2
  exit 2
fi
echo "sanitized end-to-end slice $share of $shares ($why), seed $seed: ${programs[*]}"
echo "  repeat it: make test-asan-share SHARE=$share SHARES=$shares SEED=$seed"

start=$SECONDS
# shellcheck disable=SC2086 # the unit targets are a list
cmake --build "$clang_build" -j "$jobs" --target $UNIT_TARGETS programs jrelease || exit 1
echo "the sanitizer build took $((SECONDS - start)) s"
# Nothing to build where `make test` and `make walk` have run.
start=$SECONDS
cmake --build "$release_build" -j "$jobs" --target "${programs[@]}" jk_walk || exit 1
echo "the release build of the end-to-end tests and the walker took $((SECONDS - start)) s"

reports=$clang_build/sanitizer-reports
rm -rf "$reports"
mkdir -p "$reports"
# Some tests run the programs as an ordinary user, who must be able to
# write a report too.
chmod 1777 "$reports"
# One prefix for both: in the one runtime they share, the reports of both
# were seen to go to the path UBSAN_OPTIONS gives.
export ASAN_OPTIONS="detect_leaks=0:log_path=$reports/report"
export UBSAN_OPTIONS="print_stacktrace=1:log_path=$reports/report"
echo "ASAN_OPTIONS=$ASAN_OPTIONS UBSAN_OPTIONS=$UBSAN_OPTIONS"

status=0
start=$SECONDS
JOBS=$test_jobs bash "$scripts/run-tests.sh" "$clang_build" "$seed" -R "$UNIT_TESTS" || status=1

# The slices, TEST_JOBS at once, each as ctest would run it (in its folder,
# its tests shuffled) but cut into SHARES by GoogleTest's sharding instead
# of the program's own shards, the programs it installs the sanitized ones.
results=$clang_build/test-results-share
logs=$clang_build/share-logs
rm -rf "$results" "$logs"
mkdir -p "$results" "$logs"
declare -A running=()
failed=()
finish_one() {
  local pid
  wait -n -p pid "${!running[@]}"
  local code=$?
  local name=${running[$pid]}
  unset "running[$pid]"
  if [ "$code" -eq 0 ]; then
    echo "slice of $name: passed"
  else
    echo "slice of $name: FAILED (exit $code)"
    cat "$logs/$name.log"
    failed+=("$name")
  fi
}
for name in "${programs[@]}"; do
  while [ "${#running[@]}" -ge "$test_jobs" ]; do finish_one; done
  program=$(find "$release_build/tests" -type f -executable -name "$name" | head -n 1)
  if [ -z "$program" ]; then
    echo "slice of $name: FAILED (no program)"
    failed+=("$name")
    continue
  fi
  (cd "$(dirname "$program")" && JK_PROGRAMS_BUILD=$clang_build \
    GTEST_SHUFFLE=1 GTEST_RANDOM_SEED=$seed GTEST_TOTAL_SHARDS=$shares GTEST_SHARD_INDEX=$share \
      GTEST_OUTPUT="xml:$results/$name.xml" timeout -k 30 2400 "$program" --gtest_color=no) \
    >"$logs/$name.log" 2>&1 &
  running[$!]=$name
done
while [ "${#running[@]}" -gt 0 ]; do finish_one; done
python3 "$scripts/report-skips.py" "$results"
if [ "${#failed[@]}" -gt 0 ]; then
  status=1
  echo "failed slices: ${failed[*]}; repeat one: cd into its folder below $release_build/tests and run it with"
  echo "  JK_PROGRAMS_BUILD=$clang_build GTEST_SHUFFLE=1 GTEST_RANDOM_SEED=$seed"
  echo "  GTEST_TOTAL_SHARDS=$shares GTEST_SHARD_INDEX=$share (and the ASAN_OPTIONS above without log_path)"
fi
echo "the sanitized tests took $((SECONDS - start)) s"

if [ "${WALK_MINUTES:-2}" != 0 ]; then
  start=$SECONDS
  # The release walker; the installation it walks has the sanitized programs.
  JK_PROGRAMS_BUILD=$clang_build "$release_build/tests/walk/jk_walk" \
    --seed "${WALK_SEED:-596150}" --steps "${WALK_STEPS:-60}" --minutes "${WALK_MINUTES:-2}" \
    --gate "${WALK_GATE:-all}" --out "$clang_build/walk" || status=1
  echo "the sanitized walk took $((SECONDS - start)) s"
fi

found=$(find "$reports" -type f | sort)
if [ -n "$found" ]; then
  echo "===== sanitizer reports:"
  for f in $found; do
    echo "----- $f"
    cat "$f"
  done
  echo "===== FAILED: $(echo "$found" | wc -l) sanitizer report(s), slice $share of $shares, seed $seed"
  status=1
fi
exit $status
