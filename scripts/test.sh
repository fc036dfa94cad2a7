#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, then builds and runs the tests in three builds, each in its own folder
# (see CMakePresets.json): the whole suite in the default build (build/) and in the Debug build
# with AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/), then the store, thread,
# observation, network and photo list tests under ThreadSanitizer (build-tsan/); last, the byte
# parsers and the service replies are fuzzed for a bounded time with clang (build-fuzz/,
# PICTAVO_FUZZ_SECONDS per target, 20 by default). No display needed. Prints the time of each
# stage, its build and its tests apart, and fails when any stage fails.
# Extra arguments go to ctest; PICTAVO_STAGES picks stages (default "default asan tsan fuzz");
# PICTAVO_JOBS sets the number of parallel jobs (default: every core). Each stage's output is
# kept in build-logs/<stage>.log; the end of a failed stage's output is printed again last, above
# the summary, so that a reader of only the last lines sees what failed.
set -uo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$top/scripts/install-deps.sh" || exit 1
cd "$top"
export QT_QPA_PLATFORM=offscreen
jobs="${PICTAVO_JOBS:-$(nproc)}"

# Seconds spent building in the current stage; the rest of the stage is its tests.
build_seconds=0
timed_build() {
  local start=$SECONDS status
  "$@"
  status=$?
  build_seconds=$((build_seconds + SECONDS - start))
  return "$status"
}

build_and_test() {
  local preset="$1"
  shift
  timed_build cmake --preset "$preset" >/dev/null &&
    timed_build cmake --build --preset "$preset" --parallel "$jobs" &&
    ctest --preset "$preset" --parallel "$jobs" "$@"
}

# The suites of the store, the observation, the threads and the URL session: add a suite here
# when it shares work between threads. Tests that start a program through QProcess stay out: Qt
# starts the child with a vfork-like clone the sanitizer does not see, the child runs in the
# parent's memory, and the sanitizer's record of the parent's thread is wrong from then on (it
# misses that thread's locks and atomics), so every later test of the process would report races
# that are not there. The two store tests that run sqlite3 share no work between threads.
thread_suites="AStore*:AContainerLifetime*:AModelContext*:StoredFormats*:PhotoRecord*:OneShotTracking*:TheMainThread*"
thread_suites+=":ACallQueue*:AContinuousTracker*:AChangeFeed*:AURLSession*:AModelActor*:AnActualiseur*"
thread_suites+="-AStore.laysOutTablesAndColumnsAsZPlusTheNameInCapitals:AStore.addsAMissingColumnWhichReadsAsTheDefault"
# The photo list model, fed by saves of background contexts.
library_suites="APhotoListModel*"
# The suites of the analysis run that share work between threads.
runs_suites="AGeocodingService*:TheSharedGeocodingService*"
# The thumbnail and preview caches, whose work runs on their pools, and the loader that awaits it.
views_suites="DesCachesDeVignettes*:Sources/ThumbnailCacheWarm*:UnePhotoThumbnail*:Targets/PhotoThumbnailAffinage*"

# ThreadSanitizer needs its fixed address layout: a kernel that randomises more address bits than
# it expects stops every binary at start with "unexpected memory mapping". Running the binaries
# with randomisation off (setarch -R, util-linux) avoids that on any kernel.
no_aslr=()
if setarch "$(uname -m)" -R true 2>/dev/null; then
  no_aslr=(setarch "$(uname -m)" -R)
fi

# Only the four test programs run here are built under ThreadSanitizer.
thread_tests() {
  local options="halt_on_error=1 second_deadlock_stack=1 suppressions=$top/scripts/tsan-suppressions.txt"
  timed_build cmake --preset tsan >/dev/null &&
    timed_build cmake --build --preset tsan --parallel "$jobs" \
      --target test_platform test_Library test_Runs test_Views &&
    TSAN_OPTIONS="$options" "${no_aslr[@]}" build-tsan/tests/test_platform --gtest_filter="$thread_suites" &&
    TSAN_OPTIONS="$options" "${no_aslr[@]}" build-tsan/tests/test_Library --gtest_filter="$library_suites" &&
    TSAN_OPTIONS="$options" "${no_aslr[@]}" build-tsan/tests/test_Runs --gtest_filter="$runs_suites" &&
    TSAN_OPTIONS="${options/tsan-suppressions.txt/tsan-suppressions-images.txt}" \
      "${no_aslr[@]}" build-tsan/tests/test_Views --gtest_filter="$views_suites"
}

summary=()
failed=0
failed_stages=()
mkdir -p build-logs
for stage in ${PICTAVO_STAGES:-default asan tsan fuzz}; do
  start=$SECONDS
  build_seconds=0
  log="build-logs/$stage.log"
  exec 3>&1 4>&2 > >(tee "$log") 2>&1
  tee_pid=$!
  case "$stage" in
    default) build_and_test default "$@" ;;
    # Qt WebEngine's Chromium deletes through a mismatched type under AddressSanitizer: the web
    # sign-in window is tested in the default build only.
    asan) build_and_test asan -E '^TheAppleWindow\.' "$@" ;;
    tsan) thread_tests ;;
    fuzz)
      timed_build scripts/fuzz.sh --build-only &&
        PICTAVO_FUZZ_SECONDS="${PICTAVO_FUZZ_SECONDS:-20}" scripts/fuzz.sh --run-only
      ;;
    *) echo "test.sh: unknown stage $stage" >&2; false ;;
  esac
  status=$?
  exec 1>&3 2>&4 3>&- 4>&-
  wait "$tee_pid"
  [ "$status" -eq 0 ] && result=passed || { result=FAILED; failed=1; failed_stages+=("$stage"); }
  total=$((SECONDS - start))
  summary+=("$(printf '%-8s %-7s %5d s (build %5d s, tests %5d s)' "$stage" "$result" "$total" \
    "$build_seconds" $((total - build_seconds)))")
  echo "test.sh: ${summary[-1]}"
done
for stage in "${failed_stages[@]}"; do
  echo "test.sh: the last lines of the failed $stage stage (whole output in build-logs/$stage.log):"
  tail -n 80 "build-logs/$stage.log"
done
printf 'test.sh: %s\n' "${summary[@]}"
exit "$failed"
