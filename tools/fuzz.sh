#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each for a while on its corpus.
#
#   tools/fuzz.sh                 every target for 30 s
#   tools/fuzz.sh 600 picture     one target for 10 minutes
#
# Targets: sentence (sentence splitting and the name check), picture (the
# picture loader), sound (the sound decoder). Each starts from its seeds in
# fuzz/corpus/TARGET (made by tests/reliab/make_seeds.cpp) and, for pictures
# and sounds, the files of the sample library; what it learns is kept in
# build-fuzz/corpus/TARGET for the next run. A crash, a sanitizer report, a
# hang (10 s) or a single allocation above 512 MB stops the run, leaves the
# input in build-fuzz/artifacts/ and makes the script fail.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="${ZD_FUZZ_BUILD_DIR:-$here/build-fuzz}"
seconds=${1:-30}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(sentence picture sound)

# clang and its sanitizer and libFuzzer runtime, if missing.
. "$here/tools/packages.sh"
install_missing clang libclang-rt-14-dev

cmake -S "$here" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DZD_FUZZ=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j2 --target $(printf 'fuzz_%s ' "${targets[@]}")

mkdir -p "$build/artifacts"
export QT_QPA_PLATFORM=offscreen
for t in "${targets[@]}"; do
    corpus="$build/corpus/$t"
    mkdir -p "$corpus"
    case "$t" in
    picture) cp -n "$here"/sample/Zasoby/*.jpg "$corpus"/ 2>/dev/null || true ;;
    sound) cp -n "$here"/sample/Zasoby/*.wav "$corpus"/ 2>/dev/null || true ;;
    esac
    echo "== fuzz_$t for $seconds s"
    for try in 1 2; do
        if nice -n 10 "$build/fuzz/fuzz_$t" "$corpus" "$here/fuzz/corpus/$t" \
            -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=512 \
            -artifact_prefix="$build/artifacts/$t-" -print_final_stats=1 2>"$build/fuzz_$t.log"; then
            break
        fi
        # The leak checker's own helper thread has been seen to crash
        # (rarely, "Tracer caught signal 11") with no fault of the program
        # in sight: that run is repeated once. Anything else is a finding.
        if [ "$try" -eq 1 ] && grep -q "Tracer caught signal" "$build/fuzz_$t.log"; then
            echo "fuzz_$t: the leak checker itself failed; running again"
            continue
        fi
        tail -n 60 "$build/fuzz_$t.log"
        echo "fuzz_$t found a fault; the input is in $build/artifacts/"
        exit 1
    done
    grep -E '^(Done|stat::number_of_executed_units|stat::peak_rss_mb)' "$build/fuzz_$t.log" || true
done
