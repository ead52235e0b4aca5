#!/usr/bin/env bash
# Runs jacketeer against the local stand-in of the maker's server: the web
# stand-in on the two web ports and the FTP stand-in on the upload port that
# the shipped site.ini names, all on 127.0.0.1. The stand-ins serve a copy of
# data/stand-in (a small sample catalogue with a few covers) kept in the
# user's data folder, and stop when the program ends.
#   scripts/run-with-stand-in.sh PROGRAM_DIR
set -euo pipefail

program_dir=$1
repo=$(cd "$(dirname "$0")/.." && pwd)
data_home=${XDG_DATA_HOME:-$HOME/.local/share}
root="$data_home/Tessaly/stand-in"
mkdir -p "$root"
cp -rn "$repo/data/stand-in/." "$root/"
mkdir -p "$root/ftp/uploads"

pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; }
trap cleanup EXIT

port_free() { ! (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }

for port in 8765 8766; do
  if port_free "$port"; then
    /usr/bin/python3 "$repo/tests/server/http_server.py" --root "$root" --port "$port" >/dev/null &
    pids+=($!)
  fi
done
if port_free 2121; then
  /usr/bin/python3 "$repo/tests/server/ftp_server.py" --root "$root/ftp" --port 2121 \
    --user "uploads:uploads:/" >/dev/null &
  pids+=($!)
fi

shift
"$program_dir/jacketeer" "$@"
