#!/usr/bin/env bash
# Installs what is missing, builds Scrivel twice (a plain build and one with
# AddressSanitizer and UndefinedBehaviorSanitizer) and runs every test in both.
# Without a display the tests run on a virtual X display (Xvfb).
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)

# The tests are switched on by name: scripts/run.sh may have built the
# program alone in the same folder.
"$repo/scripts/setup.sh" "$repo/build" -DSCRIVEL_WERROR=ON -DSCRIVEL_TESTS=ON -DSCRIVEL_BENCHMARKS=ON
"$repo/scripts/setup.sh" "$repo/build-asan" -DSCRIVEL_WERROR=ON -DSCRIVEL_SANITIZE=ON -DSCRIVEL_TESTS=ON \
  -DSCRIVEL_BENCHMARKS=OFF

# The tests get a home, cache and temporary folders of their own.
. "$repo/scripts/test-home.sh"
trap 'rm -rf "$test_home"' EXIT

export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1"
export LSAN_OPTIONS="suppressions=$repo/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"

# Runs ctest on the test display. With the sanitizers on, LeakSanitizer's
# own tracer now and then crashes as a program ends ("Tracer caught signal
# 11 ... LeakSanitizer has encountered a fatal error"): the tool fails, not
# the test, and no leak is reported; once it has hit a test it often hits
# the same test again. Only when every failed test is accounted for by such
# a crash are the failed tests run once more, with every check of
# AddressSanitizer and UBSan but the leak check; their first output stays
# in the log.
run_ctest() {
  if [ -n "${DISPLAY:-}" ]; then
    ctest "$@"
  else
    xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp -noreset" ctest "$@"
  fi
}

run_tests() {
  local build_dir=$1
  echo "== tests in $build_dir"
  # -noreset: the server would otherwise reset whenever its last client
  # leaves, and a test connecting just then would be refused.
  # --timeout: a test that waits forever (a window that never takes the
  # keys) fails after five minutes instead of holding up the whole run.
  local ctest_args=(--test-dir "$build_dir" --output-on-failure --timeout 300)
  local log="$build_dir/ctest-output.log"
  if run_ctest "${ctest_args[@]}" 2>&1 | tee "$log"; [ "${PIPESTATUS[0]}" -eq 0 ]; then
    return 0
  fi
  local failed tracer_crashes
  failed=$(sed -n '/^The following tests FAILED:/,$p' "$log" | grep -c '^[[:space:]]*[0-9]* - ' || true)
  tracer_crashes=$(grep -c 'LeakSanitizer has encountered a fatal error' "$log" || true)
  if [ "$failed" -gt 0 ] && [ "$tracer_crashes" -ge "$failed" ]; then
    echo "== $failed test(s) failed only where LeakSanitizer's tracer crashed: running them once more without the leak check"
    ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0" run_ctest "${ctest_args[@]}" --rerun-failed
  else
    return 1
  fi
}

run_tests "$repo/build"
run_tests "$repo/build-asan"
