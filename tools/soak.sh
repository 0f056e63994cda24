#!/usr/bin/env bash
# The long soak: 2,000 exercises through the real windows, twice.
#  1. Built plainly (build/): the resident memory after the last exercise
#     must be within 5 % of the figure after the hundredth.
#  2. Built with AddressSanitizer (leak detection on) and
#     UndefinedBehaviorSanitizer (build-asan/): no sanitizer report, no
#     leak, and the heap in use after the last exercise within 5 % of the
#     figure halfway (the resident memory there also holds the sanitizer's
#     own books, which keep growing; its statistics are printed after
#     exercise 100, halfway and at the end).
#
#   tools/soak.sh           2,000 exercises
#   tools/soak.sh 500       another number (at least 100)
#
# Run `tools/dev.sh test` first on a fresh machine: it installs what the
# build needs.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
plain="${ZD_BUILD_DIR:-$here/build}"
asan="${ZD_ASAN_BUILD_DIR:-$here/build-asan}"

cmake -S "$here" -B "$plain" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$plain" -j2 --target tst_soak
cmake -S "$here" -B "$asan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZD_SANITIZE=address,undefined >/dev/null
cmake --build "$asan" -j2 --target tst_soak

export QT_QPA_PLATFORM=offscreen
# The whole soak is one test function: no time limit of the test library.
export QTEST_FUNCTION_TIMEOUT=10800000
export ZD_SOAK_EXERCISES="${1:-2000}"

echo "== the plain build"
(cd "$plain" && time nice -n 5 tests/reliab/tst_soak)

echo "== the sanitizer build"
# A small quarantine keeps freed memory from counting as resident for
# long; use-after-free is still caught while a block is in it.
export ASAN_OPTIONS="detect_leaks=1:quarantine_size_mb=16${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
(cd "$asan" && time nice -n 5 tests/reliab/tst_soak)
