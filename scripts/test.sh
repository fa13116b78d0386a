#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
#
#   bash scripts/test.sh        the build in build/ (or $BUILD_DIR) and the whole suite
#   bash scripts/test.sh asan   the whole suite built with the address and undefined-
#                               behaviour sanitizers (preset asan, build-asan/)
#   bash scripts/test.sh tsan   the threaded tests under ThreadSanitizer (preset tsan,
#                               build-tsan/)
#   bash scripts/test.sh fuzz   each fuzz target under libFuzzer for $FUZZ_SECONDS
#                               seconds, 30 by default (preset fuzz, clang, build-fuzz/)
#
# Extra arguments go to ctest (for example -R Console).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
mode=default
case "${1:-}" in
  asan|tsan|fuzz) mode=$1; shift ;;
esac
"$root/scripts/install-deps.sh"
export SDL_AUDIODRIVER=dummy
jobs=$(nproc)

# Window tests need a display: without one, run ctest under a virtual X server.
run_ctest() {
  if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null 2>&1; then
    xvfb-run -a -s "-screen 0 1280x720x24" ctest --output-on-failure -j"$jobs" --timeout 600 "$@"
  else
    ctest --output-on-failure -j"$jobs" --timeout 600 "$@"
  fi
}

case "$mode" in
  default)
    "$root/scripts/build.sh"
    cd "${BUILD_DIR:-$root/build}"
    run_ctest "$@"
    ;;
  asan)
    cd "$root"
    cmake --preset asan >/dev/null
    cmake --build --preset asan -j"$jobs"
    cd build-asan
    export ASAN_OPTIONS=detect_leaks=1:check_initialization_order=1:strict_init_order=1
    export LSAN_OPTIONS="suppressions=$root/tests/sanitizers/lsan.supp:print_suppressions=0"
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    run_ctest "$@"
    ;;
  tsan)
    cd "$root"
    cmake --preset tsan >/dev/null
    # Only the test programs marked THREADS (label "threads"): code that runs
    # on more than one thread, such as the sound mixer and the store.
    cmake --build --preset tsan -j"$jobs"
    cd build-tsan
    export TSAN_OPTIONS="suppressions=$root/tests/sanitizers/tsan.supp:halt_on_error=1:second_deadlock_stack=1"
    run_ctest -L threads "$@"
    ;;
  fuzz)
    cd "$root"
    cmake --preset fuzz -DSTUNTLINE_FUZZ_SECONDS="${FUZZ_SECONDS:-30}" >/dev/null
    cmake --build --preset fuzz -j"$jobs"
    cd build-fuzz
    run_ctest "$@"
    ;;
esac
