#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Signs one published build for the update feed.
#
#   tools/signer-mise-a-jour.sh CLE_PRIVEE.pem BUILD FICHIER
#       prints the feed's <pv:version> and the enclosure's length and pv:signature for FICHIER
#       published as build BUILD;
#   tools/signer-mise-a-jour.sh --cle-publique CLE_PRIVEE.pem
#       prints the base64 of the 32-byte public key, the value of PICTAVO_CLE_DES_MISES_A_JOUR.
#
# The private key is an Ed25519 key in PEM (openssl genpkey -algorithm ed25519 -out ...), kept
# outside the source tree. The signed message binds the build number, the file's length and its
# SHA-256: a signature is good for that build of that file only.
set -eu

if [ "${1:-}" = "--cle-publique" ] && [ $# -eq 2 ]; then
    openssl pkey -in "$2" -pubout -outform DER | tail -c 32 | base64 -w0
    echo
    exit 0
fi
if [ $# -ne 3 ]; then
    echo "usage: $0 CLE_PRIVEE.pem BUILD FICHIER | --cle-publique CLE_PRIVEE.pem" >&2
    exit 2
fi
cle=$1
build=$2
fichier=$3
case $build in
'' | *[!0-9]* | 0*)
    echo "$0: the build number must be a positive integer without leading zero: $build" >&2
    exit 2
    ;;
esac
[ -f "$fichier" ] || {
    echo "$0: no such file: $fichier" >&2
    exit 2
}

longueur=$(stat -c %s -- "$fichier")
empreinte=$(sha256sum -- "$fichier" | cut -d' ' -f1)
message=$(mktemp)
trap 'rm -f "$message"' EXIT
printf 'pictavo-mise-a-jour\nbuild %s\nlongueur %s\nsha256 %s\n' "$build" "$longueur" "$empreinte" >"$message"
signature=$(openssl pkeyutl -sign -inkey "$cle" -rawin -in "$message" | base64 -w0)
printf '<pv:version>%s</pv:version>\n' "$build"
printf 'length="%s" pv:signature="%s"\n' "$longueur" "$signature"
