#!/usr/bin/env bash
# Builds the program and its tests with AddressSanitizer (with leak
# detection) and UndefinedBehaviorSanitizer in their own build folder and
# runs the whole test suite there. A sanitizer report ends the process that
# made it with an error, so the test fails. Run `tools/dev.sh test` first on
# a fresh machine: it installs what the build needs.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="${ZD_ASAN_BUILD_DIR:-$here/build-asan}"

cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZD_SANITIZE=address,undefined >/dev/null
cmake --build "$build" -j"$(nproc)"

export ASAN_OPTIONS="detect_leaks=1:check_initialization_order=1:strict_init_order=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export LSAN_OPTIONS="suppressions=$here/tools/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
ctest --test-dir "$build" --output-on-failure -j"$(nproc)"
