#!/usr/bin/env bash
# The long soak: 2,000 exercises through the real windows, built with
# AddressSanitizer (leak detection on) and UndefinedBehaviorSanitizer.
# It fails on any sanitizer report, any leak, or resident memory after the
# last exercise more than 5 % above the figure after the hundredth.
#
#   tools/soak.sh           2,000 exercises
#   tools/soak.sh 500       another number (at least 100)
#
# Run `tools/dev.sh test` first on a fresh machine: it installs what the
# build needs. The build folder is the sanitizer build of tools/sanitize.sh.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="${ZD_ASAN_BUILD_DIR:-$here/build-asan}"

cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZD_SANITIZE=address,undefined >/dev/null
cmake --build "$build" -j2 --target tst_soak

# A small quarantine keeps freed memory from counting as resident for
# long; use-after-free is still caught while a block is in it.
export ASAN_OPTIONS="detect_leaks=1:quarantine_size_mb=16${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
export QT_QPA_PLATFORM=offscreen
export ZD_SOAK_EXERCISES="${1:-2000}"
cd "$build"
time nice -n 5 tests/reliab/tst_soak
