#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Configures and builds Pictavo in build/ (or $PICTAVO_BUILD_DIR) with $PICTAVO_JOBS parallel jobs
# (default: every core). Extra arguments go to cmake.
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${PICTAVO_BUILD_DIR:-$top/build}"
cmake -S "$top" -B "$build" -G Ninja "$@" >/dev/null
cmake --build "$build" --parallel "${PICTAVO_JOBS:-$(nproc)}"
