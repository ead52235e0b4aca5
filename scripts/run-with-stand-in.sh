#!/usr/bin/env bash
# Runs jacketeer against the local stand-in of the maker's server, all on
# 127.0.0.1: two web stand-ins (the main and the second web host) and the FTP
# stand-in of the upload account, each on a free port of its own choosing.
#
#   scripts/run-with-stand-in.sh PROGRAM_DIR [ARGUMENTS...]
#
# PROGRAM_DIR is an installed program folder (make install puts one in
# $XDG_DATA_HOME/Tessaly/Jacketeer); the arguments go to jacketeer.
#
# Each run:
#  1. refreshes the stand-in's copy of data/stand-in (the demo catalogue,
#     content/jacketeersoft/clist.txt, copied over the old one) and has the
#     program folder's jsample draw every sample cover the catalogue lists
#     that the copy does not hold yet;
#  2. starts the stand-ins with Debian's /usr/bin/python3 (the FTP stand-in
#     needs python3-pyftpdlib), each with "--port 0", and reads the port from
#     the "PORT n" line each prints first; a stand-in that does not come up
#     ends the run;
#  3. writes those ports into PROGRAM_DIR/site.ini: main_web_host,
#     second_web_host and upload_ftp_host as 127.0.0.1:PORT, update_server,
#     web_site and the search sites zizaruri_url and dvdcoverart_url as
#     addresses on the main web stand-in (the file stays mode
#     0600 and is replaced through a temporary file);
#     Freshen's update_server and update_public_key go into the shared
#     site.ini ($JACKETEER_COMMON_FILES, default $XDG_DATA_HOME/Tessaly/
#     Common Files, then "Jacketeer Shared/site.ini") the same way;
#  4. runs PROGRAM_DIR/jacketeer and ends with its exit status, stopping the
#     stand-ins (by the process ids it started them with) however the run
#     ends, but not before any Freshen of the installation has ended (one
#     that jacketeer started still fetches from them); a TERM or INT sent to
#     this script ends jacketeer too.
#
# Between 1 and 2 it makes the demo update list of Help > Freshen with
# scripts/make-demo-update-list.sh: the packages of content/freshen
# (packages.tsv) listed and signed with the user's demo key pair, made on
# first use in $XDG_DATA_HOME/Tessaly/demo-keys (secret key mode 0600, never
# shipped). jrelease is $JACKETEER_JRELEASE, else PROGRAM_DIR/jrelease, else
# the one of build/ in this checkout.
#
# Environment:
#   JACKETEER_STAND_IN  the folder of the stand-in's copy (default
#                       $XDG_DATA_HOME/Tessaly/stand-in, XDG_DATA_HOME
#                       defaulting to ~/.local/share). The web stand-ins
#                       serve it (content/jacketeersoft/...); the FTP
#                       account (upload_ftp_user and upload_ftp_password of
#                       site.ini) has its "ftp" folder as its home, and
#                       uploads land in ftp/uploads.
#   JACKETEER_STAND_IN_FAULTS
#                       a faults file both web stand-ins read on every
#                       request (tests/server/http_server.py --faults), so
#                       that whoever runs this can make them slow, hold,
#                       fail or cut answers short while jacketeer runs.
#   XDG_DATA_HOME, XDG_CONFIG_HOME and the JACKETEER_* overrides reach
#   jacketeer unchanged (its Common Files folder and registry store).
#
# Request logs, emptied at the start of each run, one line per request:
#   $JACKETEER_STAND_IN/logs/http-main.log    "GET /content/jacketeersoft/clist.txt"
#   $JACKETEER_STAND_IN/logs/http-second.log  the same for the second web host
#   $JACKETEER_STAND_IN/logs/ftp.log          "CONNECT", then each FTP command
#                                             (the password as "****")
# and the ports of the run, one "NAME PORT" line each (http-main,
# http-second, ftp), in $JACKETEER_STAND_IN/logs/ports.
#
# A test runs it on a temporary installation: install into a temporary
# XDG_DATA_HOME (cmake --install BUILD with that XDG_DATA_HOME set), point
# XDG_CONFIG_HOME (or JACKETEER_REGISTRY) at a temporary folder too, set
# JACKETEER_TEST_SCRIPT and JACKETEER_TEST_LOG as for any scripted run, and
# call this script with "$XDG_DATA_HOME/Tessaly/Jacketeer"; the stand-in copy
# then lives in $XDG_DATA_HOME/Tessaly/stand-in unless JACKETEER_STAND_IN
# names another folder.
set -euo pipefail

if [ $# -lt 1 ]; then
  echo "usage: $0 PROGRAM_DIR [ARGUMENTS...]" >&2
  exit 2
fi
program_dir=$1
shift
repo=$(cd "$(dirname "$0")/.." && pwd)
python=/usr/bin/python3
site_ini="$program_dir/site.ini"

for f in jacketeer jsample; do
  if [ ! -x "$program_dir/$f" ]; then
    echo "$0: $program_dir/$f is missing: install the programs first (make install)" >&2
    exit 1
  fi
done
if [ ! -f "$site_ini" ]; then
  echo "$0: $site_ini is missing" >&2
  exit 1
fi

data_home=${XDG_DATA_HOME:-$HOME/.local/share}
root=${JACKETEER_STAND_IN:-$data_home/Tessaly/stand-in}
content="$root/content/jacketeersoft"
common_files=${JACKETEER_COMMON_FILES:-$data_home/Tessaly/Common Files}
shared_ini="$common_files/Jacketeer Shared/site.ini"
logs="$root/logs"

# 1. The stand-in's copy: the shipped files over the old ones, the covers
# that the catalogue lists drawn where they are missing.
mkdir -p "$root" "$logs" "$root/ftp/uploads"
cp -r "$repo/data/stand-in/." "$root/"
"$program_dir/jsample" "$content" "$content/clist.txt"

# The demo update list of Help > Freshen, signed with the user's own demo
# key pair (made on first use).
jrelease=${JACKETEER_JRELEASE:-}
if [ -z "$jrelease" ]; then
  for candidate in "$program_dir/jrelease" "$repo/build/src/freshen/jrelease"; do
    if [ -x "$candidate" ]; then
      jrelease=$candidate
      break
    fi
  done
fi
public_key=
if [ -n "$jrelease" ]; then
  public_key=$("$repo/scripts/make-demo-update-list.sh" "$jrelease" "$root/content/freshen" \
    "$data_home/Tessaly/demo-keys")
else
  echo "$0: no jrelease (build it, or set JACKETEER_JRELEASE): Help > Freshen finds no update list" >&2
fi

# The first value of KEY in the [Site] section of site.ini, without the
# blanks around it and one pair of enclosing quotes, as the programs read it.
site_value() {
  awk -v key="$1" '
    BEGIN { key = tolower(key) }
    { sub(/\r$/, "") }
    /^[ \t]*\[/ {
      name = $0; sub(/^[ \t]*\[/, "", name); sub(/\].*$/, "", name)
      in_site = (tolower(name) == "site"); next
    }
    in_site && index($0, "=") {
      k = substr($0, 1, index($0, "=") - 1); gsub(/^[ \t]+|[ \t]+$/, "", k)
      if (tolower(k) != key) next
      v = substr($0, index($0, "=") + 1); gsub(/^[ \t]+|[ \t]+$/, "", v)
      if (v ~ /^".*"$/ && length(v) >= 2) v = substr(v, 2, length(v) - 2)
      print v; exit
    }' "$site_ini"
}

ftp_user=$(site_value upload_ftp_user)
ftp_password=$(site_value upload_ftp_password)
if [ -z "$ftp_user" ]; then
  echo "$0: $site_ini names no upload_ftp_user" >&2
  exit 1
fi

state=$(mktemp -d)
pids=()
app_pid=
cleanup() {
  if [ -n "$app_pid" ] && kill -0 "$app_pid" 2>/dev/null; then
    kill "$app_pid" 2>/dev/null || true
    wait "$app_pid" 2>/dev/null || true
  fi
  for p in "${pids[@]}"; do
    kill "$p" 2>/dev/null || true
  done
  for p in "${pids[@]}"; do
    wait "$p" 2>/dev/null || true
  done
  rm -rf "$state"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM HUP

# start NAME COMMAND...: starts a stand-in with "--port 0 --log
# $logs/NAME.log" added, and sets port to the port it printed first.
port=
start() {
  local name=$1
  shift
  : >"$logs/$name.log"
  : >"$state/$name.out"
  "$@" --port 0 --log "$logs/$name.log" >"$state/$name.out" 2>"$state/$name.err" &
  local pid=$!
  pids+=("$pid")
  local line=
  for _ in $(seq 1 200); do
    line=$(head -n 1 "$state/$name.out" || true)
    case "$line" in
      "PORT "[0-9]*) port=${line#PORT }; return 0 ;;
    esac
    if ! kill -0 "$pid" 2>/dev/null; then
      break
    fi
    sleep 0.05
  done
  echo "$0: the $name stand-in did not start:" >&2
  cat "$state/$name.err" >&2
  exit 1
}

# 2. The stand-ins.
faults=()
if [ -n "${JACKETEER_STAND_IN_FAULTS:-}" ]; then
  faults=(--faults "$JACKETEER_STAND_IN_FAULTS")
fi
start http-main "$python" "$repo/tests/server/http_server.py" --root "$root" "${faults[@]}"
main_port=$port
start http-second "$python" "$repo/tests/server/http_server.py" --root "$root" "${faults[@]}"
second_port=$port
start ftp "$python" "$repo/tests/server/ftp_server.py" --root "$root/ftp" \
  --user "$ftp_user:$ftp_password:/"
ftp_port=$port
printf 'http-main %s\nhttp-second %s\nftp %s\n' "$main_port" "$second_port" "$ftp_port" >"$logs/ports"

# set_site_values FILE KEY=VALUE...: every line of those keys in [Site] of
# FILE set to its value; a key that is missing there is added at the
# section's end (and the section at the file's end when there is none).
# Written to a temporary file in the same folder (mode 0600 from the
# start), then renamed over the old file.
set_site_values() {
  local file=$1
  shift
  local tmp
  tmp=$(umask 077 && mktemp "$(dirname "$file")/.site.ini.XXXXXX")
  awk -v pairs="$(printf '%s\n' "$@")" '
    BEGIN {
      n = split(pairs, list, "\n")
      count = 0
      for (i = 1; i <= n; i++) {
        if (list[i] == "") continue
        k = substr(list[i], 1, index(list[i], "=") - 1)
        value[k] = substr(list[i], index(list[i], "=") + 1)
        order[++count] = k
      }
    }
    function add_missing(   i) {
      for (i = 1; i <= count; i++)
        if (!(order[i] in done)) { printf "%s=%s\r\n", order[i], value[order[i]]; done[order[i]] = 1 }
    }
    {
      line = $0; cr = sub(/\r$/, "", line)
      if (line ~ /^[ \t]*\[/) {
        if (in_site) add_missing()
        name = line; sub(/^[ \t]*\[/, "", name); sub(/\].*$/, "", name)
        in_site = (tolower(name) == "site"); seen_site = seen_site || in_site
      } else if (in_site && index(line, "=")) {
        k = substr(line, 1, index(line, "=") - 1); gsub(/^[ \t]+|[ \t]+$/, "", k); k = tolower(k)
        if (k in value) { line = k "=" value[k]; done[k] = 1 }
      }
      printf "%s%s\n", line, (cr ? "\r" : "")
    }
    END {
      if (!seen_site) printf "[Site]\r\n"
      if (in_site || !seen_site) add_missing()
    }' "$file" >"$tmp" || { rm -f "$tmp"; return 1; }
  chmod 600 "$tmp"
  mv -f "$tmp" "$file"
}

# 3. The ports into site.ini; Freshen's update server and the demo key into
# the shared site.ini.
set_site_values "$site_ini" "main_web_host=127.0.0.1:$main_port" "second_web_host=127.0.0.1:$second_port" \
  "upload_ftp_host=127.0.0.1:$ftp_port" "update_server=http://127.0.0.1:$main_port" \
  "web_site=http://127.0.0.1:$main_port/" "zizaruri_url=http://127.0.0.1:$main_port" \
  "dvdcoverart_url=http://127.0.0.1:$main_port"
if [ -z "$public_key" ]; then
  :
elif [ -f "$shared_ini" ]; then
  set_site_values "$shared_ini" "update_server=http://127.0.0.1:$main_port" "update_public_key=$public_key"
else
  echo "$0: $shared_ini is missing: Help > Freshen will not reach the stand-in" >&2
fi

# The lock file that the installation's Freshen holds while it runs (one
# per user and shared folder). The folder is the one the programs choose:
# the session's runtime folder when it is the user's own and closed to
# others, else Tessaly/locks in the user's cache folder.
freshen_lock() {
  local dir=${XDG_RUNTIME_DIR:-}
  if [ -z "$dir" ] || [ -L "$dir" ] || [ ! -d "$dir" ] ||
     [ "$(stat -c %u "$dir")" != "$(id -u)" ] ||
     [ $(( 0$(stat -c %a "$dir") & 022 )) -ne 0 ]; then
    dir=${XDG_CACHE_HOME:-$HOME/.cache}/Tessaly/locks
  fi
  local shared id
  shared=$(realpath -m -s "$common_files/Jacketeer Shared")
  id=$(printf '%s' "$shared" | sha1sum | cut -c1-16)
  printf '%s/freshen-%s-%s.lock' "$dir" "$(id -u)" "$id"
}

# 4. The program; the trap stops the stand-ins. A Freshen that jacketeer
# started (Help > Freshen, or a missing file) still needs them: they stay up
# until no Freshen holds its lock.
"$program_dir/jacketeer" "$@" &
app_pid=$!
status=0
wait "$app_pid" || status=$?
app_pid=
lock=$(freshen_lock)
# Whether a Freshen holds the lock, read from the kernel's table of locks
# (/proc/locks: "N: FLOCK ADVISORY WRITE PID MAJOR:MINOR:INODE ..."), never by
# trying the lock: a try holds it for a moment, and a Freshen that starts in
# that moment finds it taken and ends ("Freshen is already running.").
freshen_running() {
  [ -e "$lock" ] || return 1
  local dev ino
  dev=$(stat -c %d "$lock" 2>/dev/null) && ino=$(stat -c %i "$lock" 2>/dev/null) || return 1
  local id
  id=$(printf '%02x:%02x:%s' $(( (dev >> 8) & 0xfff )) $(( (dev & 0xff) | ((dev >> 12) & 0xfff00) )) "$ino")
  awk -v id="$id" '$2 == "FLOCK" && $6 == id { found = 1 } END { exit !found }' /proc/locks 2>/dev/null
}
# A Freshen started just before jacketeer ended takes its lock a moment
# later.
for _ in $(seq 1 20); do
  freshen_running && break
  sleep 0.1
done
while freshen_running; do
  sleep 0.5
done
exit "$status"
