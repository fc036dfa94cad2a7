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
# PICTAVO_JOBS sets the number of parallel build jobs (default: every core) and PICTAVO_TEST_JOBS the
# lots of tests run at once (default: four more than the build jobs, since many tests wait on their
# peers, timers and disk more than they compute). Each stage's output is
# kept in build-logs/<stage>.log; the end of a failed stage's output is printed again last, above
# the summary, so that a reader of only the last lines sees what failed.
set -uo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$top/scripts/install-deps.sh" || exit 1
cd "$top"
export QT_QPA_PLATFORM=offscreen
jobs="${PICTAVO_JOBS:-$(nproc)}"
test_jobs="${PICTAVO_TEST_JOBS:-$((jobs + 4))}"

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
    ctest --preset "$preset" --parallel "$test_jobs" "$@"
}

# The suites run under ThreadSanitizer, per test program, and why: tests/suites-sous-tsan.txt.
tsan_suites="$top/tests/suites-sous-tsan.txt"

# ThreadSanitizer needs its fixed address layout: a kernel that randomises more address bits than
# it expects stops every binary at start with "unexpected memory mapping". Running the binaries
# with randomisation off (setarch -R, util-linux) avoids that on any kernel.
no_aslr=()
if setarch "$(uname -m)" -R true 2>/dev/null; then
  no_aslr=(setarch "$(uname -m)" -R)
fi

# The gtest filter of one program's suites under ThreadSanitizer.
tsan_filter() {
  local positive negative
  positive="$(awk -v p="$1" '$1 == p && $2 !~ /^-/ { print $2 }' "$tsan_suites" | paste -sd:)"
  negative="$(awk -v p="$1" '$1 == p && $2 ~ /^-/ { print substr($2, 2) }' "$tsan_suites" | paste -sd:)"
  echo "$positive${negative:+-$negative}"
}

# Runs one program's suites under ThreadSanitizer; a suite that matches no test fails the stage, so
# that a renamed suite cannot leave the stage unseen.
tsan_run() {
  local program="$1" suppressions="$2" pattern
  local options="halt_on_error=1 second_deadlock_stack=1 suppressions=$top/scripts/$suppressions"
  for pattern in $(awk -v p="$program" '$1 == p && $2 !~ /^-/ { print $2 }' "$tsan_suites"); do
    if ! TSAN_OPTIONS="$options" "${no_aslr[@]}" "build-tsan/tests/$program" --gtest_list_tests \
      --gtest_filter="$pattern" | grep -q '^  '; then
      echo "test.sh: no test of $program matches $pattern (tests/suites-sous-tsan.txt)" >&2
      return 1
    fi
  done
  TSAN_OPTIONS="$options" "${no_aslr[@]}" "build-tsan/tests/$program" --gtest_filter="$(tsan_filter "$program")"
}

# Only the test programs run here are built under ThreadSanitizer, each from the files of its suites.
thread_tests() {
  local programs
  programs=($(awk '/^test_/ { print $1 }' "$tsan_suites" | sort -u))
  timed_build cmake --preset tsan >/dev/null &&
    timed_build cmake --build --preset tsan --parallel "$jobs" --target "${programs[@]}" || return 1
  local program
  for program in "${programs[@]}"; do
    # The view suites decode and scale images on several threads at once: two more suppressions.
    if [ "$program" = test_Views ]; then
      tsan_run "$program" tsan-suppressions-images.txt || return 1
    else
      tsan_run "$program" tsan-suppressions.txt || return 1
    fi
  done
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
    asan) build_and_test asan "$@" ;;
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
