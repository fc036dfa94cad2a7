#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds everything, and runs every test (no display needed).
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$top/scripts/install-deps.sh"
"$top/scripts/build.sh" -DPICTAVO_BUILD_TESTS=ON -DPICTAVO_BUILD_BENCH=ON
export QT_QPA_PLATFORM=offscreen
cd "${PICTAVO_BUILD_DIR:-$top/build}"
ctest --output-on-failure --parallel "$(nproc)" --timeout 900 "$@"
