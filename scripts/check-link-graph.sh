#!/usr/bin/env bash
# Checks the link graph of our libraries (see scripts/link_graph.py): no cycle,
# no library calling into a library it does not link, and no window code in
# the core platform libraries. Builds the libraries in the build folder if
# needed (a configured one: `make build` or `make test` leave one).
#
#   scripts/check-link-graph.sh [--strict] [build-folder]    (default: build)
#
# The failures listed in scripts/link-graph-allow.txt are let through until
# the graph is fixed; --strict or JK_LINK_GRAPH_STRICT=1 ignores that list.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

strict=()
if [ "${JK_LINK_GRAPH_STRICT:-0}" = 1 ]; then strict=(--strict); fi
if [ "${1:-}" = --strict ]; then strict=(--strict); shift; fi
build="${1:-build}"

exec python3 "$root/scripts/link_graph.py" "${strict[@]}" --allow "$root/scripts/link-graph-allow.txt" \
    -j "${JOBS:-$(nproc)}" "$build"
