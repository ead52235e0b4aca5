#!/bin/sh
# jreg round trip: create, set, get, dump, list, delete, and the exit codes.
# Usage: jreg_test.sh PATH_TO_JREG
set -u

jreg=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
JACKETEER_REGISTRY="$tmp/config/registry.db"
export JACKETEER_REGISTRY

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# expect_run CODE EXPECTED_STDOUT -- ARGS...: runs jreg, checks exit code and
# the whole standard output.
expect_run() {
    code=$1
    want=$2
    shift 3
    got=$("$jreg" "$@" 2>"$tmp/stderr")
    rc=$?
    [ "$rc" -eq "$code" ] || fail "jreg $* exited $rc, expected $code ($(cat "$tmp/stderr"))"
    [ "$got" = "$want" ] || fail "jreg $* printed [$got], expected [$want]"
}

key='Software\Tessaly\Jacketeer\Main'

# set under a key that is not there: nothing written, exit 1 with a message.
expect_run 1 "" -- set HKCU "$key" bottom 1200
grep -q 'no such key' "$tmp/stderr" || fail "set under a missing key gave no message"
expect_run 1 "" -- get HKCU "$key" bottom

expect_run 0 "" -- create HKCU "$key"
[ -f "$JACKETEER_REGISTRY" ] || fail "no store file at $JACKETEER_REGISTRY"
mode=$(stat -c %a "$JACKETEER_REGISTRY")
[ "$mode" = 600 ] || fail "store file mode $mode, expected 600"

expect_run 0 "" -- set HKCU "$key" bottom 1200
expect_run 0 "1200" -- get HKCU "$key" bottom
# Names without regard to case; "/" as separator; the long root name.
expect_run 0 "1200" -- get HKEY_CURRENT_USER 'software/tessaly/jacketeer/main' BOTTOM

# Texts come back exactly: blanks, quotes, backslashes, non-ASCII.
expect_run 0 "" -- set HKCU "$key" caption ' a "b" \c € '
expect_run 0 ' a "b" \c € ' -- get HKCU "$key" caption
# An empty text is present: a blank line and exit 0.
expect_run 0 "" -- set HKCU "$key" empty ''
printf '\n' >"$tmp/want_empty"
"$jreg" get HKCU "$key" empty >"$tmp/got_empty" || fail "get of an empty text failed"
cmp -s "$tmp/want_empty" "$tmp/got_empty" || fail "get of an empty text printed $(od -c "$tmp/got_empty")"

# A missing value: exit 1 and nothing at all on standard output.
"$jreg" get HKCU "$key" absent >"$tmp/got_missing" 2>/dev/null
rc=$?
[ "$rc" -eq 1 ] || fail "get of a missing value exited $rc"
[ -s "$tmp/got_missing" ] && fail "get of a missing value printed something"

# Numbers and other types.
expect_run 0 "" -- set --type 4 HKCU "$key" count -42
expect_run 0 "-42" -- get HKCU "$key" count
expect_run 0 "" -- set --type 3 HKCU "$key" blob 01,ab
expect_run 0 "01,ab" -- get HKCU "$key" blob
expect_run 2 "" -- set --type 4 HKCU "$key" count many
expect_run 0 "-42" -- get HKCU "$key" count
# The lowest and highest 32-bit numbers are kept; one past either is refused.
expect_run 0 "" -- create HKCU bounds
expect_run 0 "" -- set --type 4 HKCU bounds low -2147483648
expect_run 0 "-2147483648" -- get HKCU bounds low
expect_run 2 "" -- set --type 4 HKCU bounds low -2147483649
expect_run 0 "-2147483648" -- get HKCU bounds low
expect_run 0 "" -- set --type 4 HKCU bounds high 2147483647
expect_run 2 "" -- set --type 4 HKCU bounds high 2147483648
expect_run 0 "2147483647" -- get HKCU bounds high

# create makes every level; list shows subkeys then values.
expect_run 0 "" -- create HKLM 'Software\Tessaly\Jacketeer'
expect_run 0 "" -- set HKLM 'Software\Tessaly\Jacketeer' version 4.0.0
expect_run 0 'Jacketeer\' -- list HKLM 'Software\Tessaly'
expect_run 0 "" -- create HKCU "$key\\Deeper\\Deepest"

# dump of one key: key paths, then the values of each.
expect_run 0 'HKCU\Software\Tessaly\Jacketeer\Main
  bottom = "1200"
  caption = " a \"b\" \\c € "
  empty = ""
  count = dword:-42
  blob = hex(3):01,ab
HKCU\Software\Tessaly\Jacketeer\Main\Deeper
HKCU\Software\Tessaly\Jacketeer\Main\Deeper\Deepest' -- dump HKCU 'software\tessaly\jacketeer\main'
# Values written to several keys in turn come out under their own key, in
# the order each key got them (an overwritten one keeps its place).
expect_run 0 "" -- create HKCU 'Order\A'
expect_run 0 "" -- create HKCU 'Order\B'
expect_run 0 "" -- set HKCU 'Order\A' first 1
expect_run 0 "" -- set HKCU 'Order\B' only 2
expect_run 0 "" -- set HKCU 'Order\A' second 3
expect_run 0 "" -- set HKCU 'Order\A' FIRST 4
expect_run 0 'HKCU\Order
HKCU\Order\A
  first = "4"
  second = "3"
HKCU\Order\B
  only = "2"' -- dump HKCU order
# A dump longer than jreg's output buffer comes out whole and in order: the
# inner key's value, written first, waits for its key's turn.
long=$(head -c 70000 /dev/zero | tr '\0' 'x')
expect_run 0 "" -- create HKCU 'Long\Inner'
expect_run 0 "" -- set HKCU 'Long\Inner' second "$long"
expect_run 0 "" -- set HKCU 'Long' first "$long"
printf 'HKCU\\Long\n  first = "%s"\nHKCU\\Long\\Inner\n  second = "%s"\n' "$long" "$long" >"$tmp/want_long"
"$jreg" dump HKCU long >"$tmp/got_long" || fail "dump of a long key failed"
cmp -s "$tmp/want_long" "$tmp/got_long" ||
    fail "dump of a long key printed $(wc -c <"$tmp/got_long") bytes, not the $(wc -c <"$tmp/want_long") expected"
# dump of everything shows each root.
"$jreg" dump >"$tmp/all" || fail "dump of every root failed"
grep -qx 'HKLM\\Software\\Tessaly\\Jacketeer' "$tmp/all" || fail "full dump lacks the HKLM key"
grep -qx '  version = "4.0.0"' "$tmp/all" || fail "full dump lacks the HKLM value"
grep -qx 'HKCR' "$tmp/all" || fail "full dump lacks HKCR"
expect_run 1 "" -- dump HKCU 'Software\Nowhere'

# delete one value: gone, the rest stays.
expect_run 0 "" -- delete HKCU "$key" bottom
expect_run 1 "" -- get HKCU "$key" bottom
expect_run 0 "-42" -- get HKCU "$key" count
# Deleting what is not there does nothing and succeeds.
expect_run 0 "" -- delete HKCU "$key" bottom

# delete a tree: the key and everything below it, nothing beside it.
expect_run 0 "" -- delete HKCU 'Software\Tessaly\Jacketeer'
expect_run 1 "" -- get HKCU "$key" count
expect_run 1 "" -- list HKCU "$key\\Deeper"
expect_run 0 "" -- list HKCU 'Software\Tessaly'
expect_run 0 "4.0.0" -- get HKLM 'Software\Tessaly\Jacketeer' version
expect_run 0 "" -- delete HKCU 'Software\Nowhere'

# Usage errors exit 2.
expect_run 2 "" -- 
expect_run 2 "" -- frobnicate
expect_run 2 "" -- get HKCU "$key"
expect_run 2 "" -- get HKXX "$key" bottom
expect_run 2 "" -- set HKCU "$key" a b c
expect_run 2 "" -- --bogus get HKCU "$key" a
expect_run 2 "" -- delete HKCU ''
"$jreg" --help | grep -q 'jreg set' || fail "--help does not describe set"

if [ "$failures" -ne 0 ]; then
    echo "$failures failure(s)" >&2
    exit 1
fi
echo "jreg round trip passed"
