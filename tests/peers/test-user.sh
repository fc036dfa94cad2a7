#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes sure that the throw-away local account of the loopback test servers (sshd, vsftpd...)
# exists, and prints its password on standard output. Needs root; run by the tests themselves.
# Usage: test-user.sh [name]   (default: pictavo-test)
# The account has no home and no login shell, and its password is random, made once per machine
# and kept readable by root only; several test programs may call this at the same time.
set -euo pipefail
name="${1:-pictavo-test}"
[ "$(id -u)" -eq 0 ] || { echo "test-user.sh: needs root" >&2; exit 1; }
state=/var/lib/pictavo-test-peers
mkdir -p -m 700 "$state"
exec 9>"$state/.lock"
flock 9
if ! id -u "$name" >/dev/null 2>&1; then
  useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin "$name"
fi
secret="$state/$name.password"
if [ ! -s "$secret" ]; then
  (umask 077; openssl rand -hex 16 > "$secret")
fi
# Set every time: the account may have been made or changed by something else.
printf '%s:%s\n' "$name" "$(cat "$secret")" | chpasswd
cat "$secret"
