#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the test certificate authority and one loopback server certificate signed by it.
# Usage: test-ca.sh <folder>. Writes ca.pem, ca.key, server.pem, server.key (names localhost,
# 127.0.0.1 and ::1) into the folder. The folder is the build's, shared by every test program and
# every lot of tests, which may call this at the same time: the files are made once, and again when
# they are 20 days old, 10 days before the certificates end (the two keys take most of a second of
# CPU, where this check takes a few milliseconds).
set -euo pipefail
dir="${1:?usage: test-ca.sh <folder>}"
mkdir -p "$dir"
cd "$dir"
exec 9>.lock
flock 9
[ -s ca.key ] && [ -s ca.pem ] && [ -s server.key ] && [ -n "$(find server.pem -mtime -20 2>/dev/null)" ] && exit 0
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
openssl req -x509 -newkey rsa:2048 -nodes -days 30 -subj "/CN=Pictavo test CA" \
  -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign" \
  -keyout "$tmp/ca.key" -out "$tmp/ca.pem" 2>/dev/null
openssl req -newkey rsa:2048 -nodes -subj "/CN=localhost" \
  -keyout "$tmp/server.key" -out "$tmp/server.csr" 2>/dev/null
cat > "$tmp/ext.cnf" <<'CNF'
basicConstraints=CA:FALSE
keyUsage=digitalSignature,keyEncipherment
extendedKeyUsage=serverAuth
subjectAltName=DNS:localhost,IP:127.0.0.1,IP:::1
CNF
openssl x509 -req -in "$tmp/server.csr" -CA "$tmp/ca.pem" -CAkey "$tmp/ca.key" -CAcreateserial \
  -days 30 -extfile "$tmp/ext.cnf" -out "$tmp/server.pem" 2>/dev/null
chmod 600 "$tmp/ca.key" "$tmp/server.key"
mv "$tmp/ca.key" "$tmp/ca.pem" "$tmp/server.key" "$tmp/server.pem" .
