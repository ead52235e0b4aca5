#!/usr/bin/env bash
# Runs clang-tidy with the checks of .clang-tidy over our .cpp files, in
# parallel and several files of a target per run (scripts/tidy.py says how),
# and fails on any warning. Needs a clang build folder whose moc has run
# (`make lint` runs it in build-clang).
#
#   scripts/tidy.sh BUILD-FOLDER [FILE...]    (default: every .cpp of ours)
#
# JOBS sets the runs at once, TIDY_BATCH the files per run (1: one by one).
set -euo pipefail
exec python3 "$(dirname "$0")/tidy.py" "$@"
