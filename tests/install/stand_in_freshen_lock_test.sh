#!/usr/bin/env bash
# scripts/run-with-stand-in.sh (what `make run` starts) waits for a Freshen
# that jacketeer started, and keeps the stand-ins up for it, without ever
# taking Freshen's lock itself: Freshen tries its lock once as it starts,
# and a lock the script held for a moment then made Help > Freshen say
# "Freshen is already running." with nothing running.
#
# The installation is a stand-in of its own: the built jsample, and a
# jacketeer that starts a Freshen (a shell stand-in that holds the real
# lock file the way Freshen does) and ends. Every flock the script runs
# goes through a flock of this test first, which notes the lock files it
# is given.
#
# Usage: stand_in_freshen_lock_test.sh SOURCE_DIR JSAMPLE JRELEASE
set -u

source=$1
jsample=$2
jrelease=$3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

real_flock=$(command -v flock) || {
    echo "FAIL: no flock (util-linux) to stand behind the test's own" >&2
    exit 1
}

# A new user's folders: the session's runtime folder is the user's own and
# closed to others, so the lock lives there.
export HOME="$tmp/home"
export XDG_DATA_HOME="$tmp/data"
export XDG_CONFIG_HOME="$tmp/config"
export XDG_CACHE_HOME="$tmp/cache"
export XDG_RUNTIME_DIR="$tmp/run"
export JACKETEER_STAND_IN="$tmp/stand-in"
export JACKETEER_JRELEASE="$jrelease"
unset JACKETEER_STAND_IN_FAULTS
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME"
mkdir -m 700 "$XDG_RUNTIME_DIR"
common="$XDG_DATA_HOME/Tessaly/Common Files"
mkdir -p "$common/Jacketeer Shared"
shared=$(realpath -m -s "$common/Jacketeer Shared")
lock="$XDG_RUNTIME_DIR/freshen-$(id -u)-$(printf '%s' "$shared" | sha1sum | cut -c1-16).lock"

program_dir="$XDG_DATA_HOME/Tessaly/Jacketeer"
mkdir -p "$program_dir"
cp "$jsample" "$program_dir/jsample"
printf '[Site]\r\nupload_ftp_user=demo\r\nupload_ftp_password=demo\r\n' >"$program_dir/site.ini"

# The test's flock: notes each lock file it is given, then is the real one.
mkdir -p "$tmp/bin"
cat >"$tmp/bin/flock" <<EOF
#!/bin/sh
for word in "\$@"; do
  case "\$word" in
    *.lock) printf '%s\n' "\$word" >>"$tmp/flock-calls" ;;
  esac
done
exec "$real_flock" "\$@"
EOF
chmod +x "$tmp/bin/flock"

# Freshen: takes the lock once, as it starts (a lock that is held ends it
# with "already running"), and holds it while it works. Its work waits for
# jacketeer to have ended, then asks the main web stand-in for the catalogue.
cat >"$tmp/freshen" <<EOF
#!/usr/bin/env bash
exec 9>>"$lock"
if ! "$real_flock" -n 9; then
  echo "already running" >"$tmp/freshen-result"
  exit 0
fi
: >"$tmp/freshen-holds"
while kill -0 "\$1" 2>/dev/null; do sleep 0.05; done
port=\$(awk '\$1 == "http-main" { print \$2 }' "$JACKETEER_STAND_IN/logs/ports")
if /usr/bin/python3 -c 'import sys, urllib.request; urllib.request.urlopen(sys.argv[1], timeout=30).read()' \
    "http://127.0.0.1:\$port/content/jacketeersoft/clist.txt" 2>/dev/null; then
  echo "reached the stand-in" >"$tmp/freshen-result"
else
  echo "the stand-in was gone" >"$tmp/freshen-result"
fi
EOF
chmod +x "$tmp/freshen"

# jacketeer: Help > Freshen starts Freshen, then jacketeer ends.
cat >"$program_dir/jacketeer" <<EOF
#!/usr/bin/env bash
setsid "$tmp/freshen" \$\$ </dev/null >/dev/null 2>&1 &
while [ ! -e "$tmp/freshen-holds" ] && [ ! -e "$tmp/freshen-result" ]; do sleep 0.05; done
exit 0
EOF
chmod +x "$program_dir/jacketeer"

PATH="$tmp/bin:$PATH" bash "$source/scripts/run-with-stand-in.sh" "$program_dir" >"$tmp/run.out" 2>&1
status=$?
[ "$status" -eq 0 ] || fail "run-with-stand-in.sh ended with $status: $(cat "$tmp/run.out")"

# Freshen got its lock and reached the stand-in before the script ended.
result=$(cat "$tmp/freshen-result" 2>/dev/null)
[ "$result" = "reached the stand-in" ] || fail "Freshen: ${result:-no result when the script had ended}"
if [ -s "$tmp/flock-calls" ]; then
    fail "the script took Freshen's lock itself: $(sort -u "$tmp/flock-calls" | tr '\n' ' ')"
fi

if [ "$failures" -gt 0 ]; then
    echo "$failures failure(s)" >&2
    exit 1
fi
echo "ok"
