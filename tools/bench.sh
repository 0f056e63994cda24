#!/usr/bin/env bash
# Measures the program's speed and memory (bench/README.md): builds the
# benchmarks in their own build folder, makes their fixtures there once,
# runs everything and prints the table of the six figures, which is also
# written to <build>/bench/results/table.md.
#
#   tools/bench.sh
#
# ZD_BENCH_BUILD_DIR (default build-bench), ZD_BENCH_RUNS (repetitions of
# every figure, default 7) and ZD_JOBS (build jobs, default 2) change the
# defaults. Run it on a quiet machine: the load average is printed before
# and after.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="${ZD_BENCH_BUILD_DIR:-$here/build-bench}"
runs="${ZD_BENCH_RUNS:-7}"
jobs="${ZD_JOBS:-2}"

# What the benchmarks need beyond the program's own build (tools/dev.sh).
packages=(
    g++ make cmake pkg-config
    qt6-base-dev qt6-multimedia-dev qt6-qpa-plugins libgl-dev libsndfile1-dev
    fonts-liberation2 fonts-urw-base35 fonts-lato fonts-open-sans
    libbenchmark-dev libjpeg-dev
    pulseaudio pulseaudio-utils xvfb
    postgresql util-linux
)
. "$here/tools/packages.sh"
install_missing "${packages[@]}"

cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZD_BENCH=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j"$jobs" --target zd_bench zd_bench_sound zd_bench_start zd_bench_start_minimal \
    zd_bench_cycle zd_bench_proc zd_bench_fixtures_make zd_bench_school
bin="$build/bench"
fixtures=$("$bin/zd_bench_fixtures_make")
out="$bin/results"
mkdir -p "$out"

# A private sound server with a null sink (the sound tests' own), and an X
# server for the desktop start-up; both are stopped at the end.
pulse_state="$out/pulse.state"
xvfb_pid=
cleanup() {
    sh "$here/tests/sound/pulse_fixture.sh" stop "$pulse_state" >/dev/null 2>&1 || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT
sh "$here/tests/sound/pulse_fixture.sh" start "$pulse_state"
pulse_dir=$(sed -n 's/^dir=//p' "$pulse_state")
if [ -n "$pulse_dir" ]; then
    export XDG_RUNTIME_DIR="$pulse_dir" HOME="$pulse_dir/home"
fi
if command -v Xvfb >/dev/null 2>&1; then
    display=":$((200 + RANDOM % 100))"
    Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    sleep 1
    export ZD_BENCH_XCB_DISPLAY="$display"
fi
export QT_QPA_PLATFORM=offscreen

echo "Load before: $(uptime)"
gbench=(--benchmark_repetitions="$runs" --benchmark_enable_random_interleaving=true
        --benchmark_report_aggregates_only=true --benchmark_out_format=json)
"$bin/zd_bench" "${gbench[@]}" --benchmark_out="$out/bench.json"
"$bin/zd_bench_sound" "${gbench[@]}" --benchmark_out="$out/sound.json"
# The big screen, full screen on a 1920 x 1080 screen.
printf '{"screens": [{"name": "fullhd", "x": 0, "y": 0, "width": 1920, "height": 1080, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]}\n' \
    >"$out/screen_1920x1080.json"
QT_QPA_PLATFORM="offscreen:configfile=$out/screen_1920x1080.json" ZD_BENCH_BIG_SCREEN=1 \
    "$bin/zd_bench" "${gbench[@]}" --benchmark_out="$out/big.json"
"$bin/zd_bench_proc" startup "$out/startup.json" "$((runs * 2 + 1))" "$here/sample" "$fixtures/large" \
    "$bin/zd_bench_start" "$bin/zd_bench_start_minimal"
"$bin/zd_bench_proc" memory "$out/memory.json" 3 100 "$bin/zd_bench_cycle" "$fixtures/large" "$fixtures/small"
# A school's server of its own (the tests' with_postgres.sh), which the
# benchmark stops with SIGSTOP.
bash "$here/tests/storage/with_postgres.sh" "$bin/zd_bench_school" - "$runs" "$here/sample" >"$out/school.json"
echo "Load after: $(uptime)"
echo
"$bin/zd_bench_proc" report "$out/bench.json" "$out/sound.json" "$out/startup.json" "$out/memory.json" "$out/big.json" \
    "$out/school.json" | tee "$out/table.md"
