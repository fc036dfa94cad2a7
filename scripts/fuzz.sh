#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libFuzzer targets of the byte-level container parsers with clang, AddressSanitizer
# and UBSan, makes a seed corpus with ImageMagick, heif-enc and exiftool, and runs each target for
# a bounded time (PICTAVO_FUZZ_SECONDS, 30 by default), as many at once as PICTAVO_JOBS. Each run
# starts from the corpus saved by earlier runs in the build folder, the seeds, the seeds kept under
# fuzz/seeds/<target> and the inputs of fuzz/crashes/ that once failed.
# Build folder: $PICTAVO_FUZZ_BUILD_DIR or build-fuzz/. Extra arguments go to every fuzzer run
# (e.g. -jobs=2). Fails when a target found a crash. A first argument --build-only stops after the build,
# --run-only skips it (scripts/test.sh times the two apart). The build is a unity build at -O1 with
# line tables only for debug information (enough for the stacks of a crash); PICTAVO_JOBS sets its
# parallel jobs.
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${PICTAVO_FUZZ_BUILD_DIR:-$top/build-fuzz}"
seconds="${PICTAVO_FUZZ_SECONDS:-30}"
step=all
case "${1:-}" in
  --build-only | --run-only) step="${1#--}" && shift ;;
esac

if [ "$step" != run-only ]; then
  CC=clang CXX=clang++ cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only -DNDEBUG" \
    -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only -DNDEBUG" \
    -DPICTAVO_FUZZ=ON -DPICTAVO_BUILD_TESTS=OFF -DPICTAVO_BUILD_BENCH=OFF >/dev/null
  cmake --build "$build" --target pictavo_fuzz --parallel "${PICTAVO_JOBS:-$(nproc)}"
fi
[ "$step" = build-only ] && exit 0

seeds="$build/fuzz-seeds"
if [ ! -d "$seeds" ]; then
  work="$(mktemp -d)"
  trap 'rm -rf "$work"' EXIT
  mkdir -p "$seeds"/{jpeg,tiff,psd,heif,app13}
  convert -size 16x16 gradient:red-blue "$work/source.png"
  for ext in jpg tif psd; do convert "$work/source.png" "$work/image.$ext"; done
  heif-enc -q 50 -o "$work/image.heic" "$work/source.png" >/dev/null
  cp "$work/image.heic" "$seeds/heif/sans-xmp.heic"
  exiftool -q -overwrite_original -XMP-dc:Title=Seed -IPTC:Caption-Abstract=Seed \
    "$work/image.jpg" "$work/image.tif" "$work/image.psd" "$work/image.heic"
  cp "$work/image.jpg" "$seeds/jpeg/"; cp "$work/image.jpg" "$seeds/app13/"
  cp "$work/image.tif" "$seeds/tiff/"; cp "$work/image.psd" "$seeds/psd/"
  cp "$work/image.heic" "$seeds/heif/"
fi

# One target's run, its output in $build/fuzz-logs/<target>.log.
fuzz_one() {
  local target="$1"
  shift
  local corpus="$build/fuzz-corpus/$target"
  mkdir -p "$corpus"
  local seedDir="$seeds/$target"
  [ "$target" = reponses ] && seedDir="$top/fuzz/seeds/reponses" # replies of the service, kept in the tree
  [ "$target" = examen ] && seedDir="$seeds/jpeg" # the check before decoding walks the same files
  local inputs=("$corpus" "$seedDir")
  [ -d "$top/fuzz/crashes/$target" ] && inputs+=("$top/fuzz/crashes/$target")
  # Files kept in the tree (e.g. the crafted media files that the image layer refuses).
  [ "$target" != reponses ] && [ -d "$top/fuzz/seeds/$target" ] && inputs+=("$top/fuzz/seeds/$target")
  (cd "$build" && "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -rss_limit_mb=2048 -max_len=262144 \
    -print_final_stats=1 "$@" "${inputs[@]}") >"$build/fuzz-logs/$target.log" 2>&1
}

# The targets run side by side, as many at once as PICTAVO_JOBS (every core by default); each
# target's output is printed when it ends, and the run fails when any target found a crash.
mkdir -p "$build/fuzz-logs"
at_once="${PICTAVO_JOBS:-$(nproc)}"
declare -A running=()
failed=()
finish_one() {
  local pid target status=0
  wait -n -p pid || status=$?
  target="${running[$pid]}"
  unset "running[$pid]"
  echo "fuzz_$target: ${seconds} s"
  cat "$build/fuzz-logs/$target.log"
  [ "$status" -eq 0 ] || failed+=("$target")
}
for target in jpeg tiff psd heif app13 examen reponses; do
  while [ "${#running[@]}" -ge "$at_once" ]; do finish_one; done
  fuzz_one "$target" "$@" &
  running[$!]="$target"
done
while [ "${#running[@]}" -gt 0 ]; do finish_one; done
if [ "${#failed[@]}" -gt 0 ]; then
  echo "fuzz.sh: failed: ${failed[*]} (the input of a crash is saved in $build as crash-*)" >&2
  exit 1
fi
