#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Lays out the C++ sources of the project with clang-format and the project's .clang-format.
# With file arguments, only those files; with --check, lists the files it would change instead.
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$top"
verifier=false
if [[ "${1:-}" == "--check" ]]; then
  verifier=true
  shift
fi
if (($# > 0)); then
  fichiers=("$@")
else
  mapfile -t fichiers < <(git ls-files '*.cpp' '*.h')
fi
if $verifier; then
  statut=0
  for fichier in "${fichiers[@]}"; do
    if ! clang-format --dry-run --Werror "$fichier" 2>/dev/null; then
      echo "$fichier"
      statut=1
    fi
  done
  exit $statut
fi
clang-format -i "${fichiers[@]}"
