#!/usr/bin/env bash
# Installs what is missing, builds Scrivel twice (a plain build and one with
# AddressSanitizer and UndefinedBehaviorSanitizer) and runs every test in both.
# Without a display the tests run on a virtual X display (Xvfb).
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)

# intercept_tls_get_addr=0: GCC 12's sanitizer runtime hooks __tls_get_addr
# to learn where the thread-local blocks of libraries loaded with dlopen
# lie. A block that starts 16 bytes past a page boundary it takes for one from
# glibc 2.19 to 2.24, which had a {start, size} header in front; since
# glibc 2.25 the block is a plain malloc'd chunk, and those 16 bytes are
# AddressSanitizer's own chunk header. LeakSanitizer's tracer then scans a
# made-up range as the program ends and dies ("Tracer caught signal 11 ...
# LeakSanitizer has encountered a fatal error") without checking for leaks.
# Whether a block lands there depends on what was allocated before it (for
# instance the 24-byte block of libLLVM, which Mesa's llvmpipe loads), so a
# test may hit it every time in the whole suite and never alone. Without the
# hook no leak goes unseen: with a newer glibc it never learns a block's
# size anyway, and LeakSanitizer still scans these blocks, as it reaches
# them from each thread's own data through the table of them that the
# dynamic linker keeps.
# The tests get a home, cache and temporary folders of their own.
. "$repo/scripts/test-home.sh"
trap 'rm -rf "$test_home"' EXIT

export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:intercept_tls_get_addr=0"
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

# Each stage says how long it took, so that the run's time can be read off
# its log.
stage() {
  local started=$SECONDS
  "$@"
  echo "== stage done in $((SECONDS - started)) s: $*"
}

# The plain build is tested before the sanitizer build is compiled, so that a
# failing test shows in minutes rather than after both builds. The tests are
# switched on by name: scripts/run.sh may have built the program alone in the
# same folder.
stage "$repo/scripts/setup.sh" "$repo/build" -DSCRIVEL_WERROR=ON -DSCRIVEL_TESTS=ON -DSCRIVEL_BENCHMARKS=ON
stage run_tests "$repo/build"
stage "$repo/scripts/setup.sh" "$repo/build-asan" -DSCRIVEL_WERROR=ON -DSCRIVEL_SANITIZE=ON -DSCRIVEL_TESTS=ON \
  -DSCRIVEL_BENCHMARKS=OFF
stage run_tests "$repo/build-asan"
