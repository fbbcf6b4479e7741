#!/usr/bin/env bash
# Makes the signed program update of Tessaron2 from a build for the board (build-armhf by default):
#   OUT/update/update, OUT/update/update.sig   the stick's installer: put the folder "update" on the
#                                              stick (or in the folder chosen with "Path") and press
#                                              "Update" on the File page
#   OUT/Tessaron2_ftp, OUT/Tessaron2_ftp.sig   the program for the PC link: upload both into /korval/
#                                              and send the install command (bytes F5 AA)
# Each is signed with the Ed25519 key KEY (PEM), whose public key the controller holds as
# update_key.pem of its data root. The installer puts the program and its language catalogues into
# the folder it runs from (the controller runs it as /korval/update), each through a temporary file
# renamed over the old one, so that a failure leaves the old program whole.
# Usage: bash scripts/make-update.sh --key KEY [--build FOLDER] [--out FOLDER]
set -euo pipefail

build=build-armhf
out=update-out
key=
while [ $# -gt 0 ]; do
  case "$1" in
    --key) key="$2"; shift 2 ;;
    --build) build="$2"; shift 2 ;;
    --out) out="$2"; shift 2 ;;
    *) echo "make-update.sh: unknown argument $1" >&2; exit 2 ;;
  esac
done
[ -n "$key" ] || { echo "make-update.sh: no signing key (--key KEY)" >&2; exit 2; }
program="$build/controller/Tessaron2"
catalogues=("$build/tools/sample_root/English.qm" "$build/tools/sample_root/Chinese.qm")
for file in "$key" "$program" "${catalogues[@]}"; do
  [ -s "$file" ] || { echo "make-update.sh: $file is missing" >&2; exit 1; }
done

payload="$(mktemp -d)"
trap 'rm -rf "$payload"' EXIT
cp "$program" "${catalogues[@]}" "$payload/"
mkdir -p "$out/update"
{
  cat <<'INSTALLER'
#!/bin/sh
# Installs Tessaron2 and its language catalogues, carried below as a gzip'd tar, into the folder
# this installer lies in. Exit code 0 only when all of them were replaced.
set -e
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "$here/.update.XXXXXX")
trap 'rm -rf "$work"' EXIT
line=$(awk '/^__PAYLOAD__$/ { print NR + 1; exit }' "$0")
tail -n +"$line" "$0" | tar -xzf - -C "$work"
for name in Tessaron2 English.qm Chinese.qm; do
    cp "$work/$name" "$here/.$name.new"
    mv -f "$here/.$name.new" "$here/$name"
done
chmod 755 "$here/Tessaron2"
sync
exit 0
__PAYLOAD__
INSTALLER
  tar -czf - -C "$payload" Tessaron2 English.qm Chinese.qm
} > "$out/update/update"
chmod 755 "$out/update/update"
cp "$program" "$out/Tessaron2_ftp"
for file in "$out/update/update" "$out/Tessaron2_ftp"; do
  openssl pkeyutl -sign -inkey "$key" -rawin -in "$file" -out "$file.sig"
done
echo "$out/update/update(.sig) and $out/Tessaron2_ftp(.sig) made from $program"
