#!/usr/bin/env bash
# Makes the demo update list of the stand-in: the list of the packages that
# CONTENT/packages.tsv names, in CONTENT/UpdateList/updates.txt, signed with
# the demo key pair into updates.txt.sig.
#
#   scripts/make-demo-update-list.sh JRELEASE CONTENT KEYS
#
# JRELEASE is the jrelease program, CONTENT the stand-in's copy of
# content/freshen and KEYS the folder of the demo key pair: demo.pub and
# demo.key, made there by jrelease keygen on first use (the folder mode
# 0700, the secret key 0600) and used as they are after that. The public key
# (base64) is printed on the standard output for the site.ini of the run.
# No key is ever shipped: each user's pair is that user's own.
set -euo pipefail

if [ $# -ne 3 ]; then
  echo "usage: $0 JRELEASE CONTENT KEYS" >&2
  exit 2
fi
jrelease=$1
content=$2
keys=$3

if [ ! -x "$jrelease" ]; then
  echo "$0: $jrelease is missing: build jrelease first" >&2
  exit 1
fi
if [ ! -f "$content/packages.tsv" ]; then
  echo "$0: $content/packages.tsv is missing" >&2
  exit 1
fi

(umask 077 && mkdir -p "$keys")
chmod 700 "$keys"
if [ ! -f "$keys/demo.key" ] || [ ! -f "$keys/demo.pub" ]; then
  rm -f "$keys/demo.key" "$keys/demo.pub"
  (umask 077 && "$jrelease" keygen "$keys/demo.pub" "$keys/demo.key") >&2
fi
chmod 600 "$keys/demo.key"

mkdir -p "$content/UpdateList"
list="$content/UpdateList/updates.txt"
"$jrelease" list "$content/packages.tsv" "$list" >&2
"$jrelease" sign "$keys/demo.key" "$list" >&2
tr -d ' \t\r\n' <"$keys/demo.pub"
echo
