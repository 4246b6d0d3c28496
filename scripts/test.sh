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

run_tests() {
  local build_dir=$1
  echo "== tests in $build_dir"
  # -noreset: the server would otherwise reset whenever its last client
  # leaves, and a test connecting just then would be refused.
  # --timeout: a test that waits forever (a window that never takes the
  # keys) fails after five minutes instead of holding up the whole run.
  local ctest_args=(--test-dir "$build_dir" --output-on-failure --timeout 300)
  if [ -n "${DISPLAY:-}" ]; then
    ctest "${ctest_args[@]}"
  else
    xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp -noreset" ctest "${ctest_args[@]}"
  fi
}

run_tests "$repo/build"
run_tests "$repo/build-asan"
