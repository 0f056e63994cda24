#!/bin/sh
# A private PulseAudio sound server with a null sink, and a recording of
# what that sink plays, for the real-audio test.
#
#   pulse_fixture.sh start STATE   starts the server and the recording and
#                                  writes "dir=<folder>" into STATE; writes
#                                  "absent=<reason>" when the tools are missing
#   pulse_fixture.sh stop STATE    stops what "start" started and removes its folder
#
# Everything lives in a fresh folder under /tmp (its own XDG_RUNTIME_DIR and
# HOME), so the user's own sound server and settings are never touched.
# The recording is signed 16-bit mono at 44100 Hz in <folder>/monitor.raw.

set -u
action=${1:?start or stop}
state=${2:?state file}
sink=zd_null

running() {
    # True while the process runs; an ended process left unreaped (a zombie,
    # where nothing reaps orphans) counts as ended.
    [ -r "/proc/$1/stat" ] || return 1
    case "$(sed 's/^.*) //' "/proc/$1/stat" 2>/dev/null)" in Z*|X*|'') return 1 ;; esac
    return 0
}

stop_pid_file() {
    # Ends the process named in the file, if it still runs, and waits for it.
    [ -f "$1" ] || return 0
    pid=$(cat "$1" 2>/dev/null)
    case "$pid" in ''|*[!0-9]*) return 0 ;; esac
    kill "$pid" 2>/dev/null || return 0
    i=0
    while running "$pid" && [ $i -lt 50 ]; do sleep 0.1; i=$((i + 1)); done
    running "$pid" && kill -9 "$pid" 2>/dev/null
    return 0
}

case "$action" in
start)
    rm -f "$state"
    for tool in pulseaudio parec pactl; do
        if ! command -v "$tool" >/dev/null 2>&1; then
            echo "absent=$tool is not installed (Debian packages: pulseaudio pulseaudio-utils)" >"$state"
            echo "pulse fixture: $tool not found; the real-audio test will be skipped"
            exit 0
        fi
    done
    dir=$(mktemp -d /tmp/zd-pulse.XXXXXX) || exit 1
    echo "dir=$dir" >"$state"
    mkdir -p "$dir/home"
    export XDG_RUNTIME_DIR="$dir" HOME="$dir/home" XDG_CONFIG_HOME="$dir/home/.config"
    unset PULSE_SERVER PULSE_SINK PULSE_SOURCE
    # --system=false and -n: a per-user server from no configuration file,
    # also as root (it warns, and runs); --disallow-exit: no client can end it.
    pulseaudio --daemonize=yes --system=false --disallow-exit --exit-idle-time=-1 -n \
        --use-pid-file=yes --log-target=file:"$dir/pulse.log" \
        --load="module-null-sink sink_name=$sink rate=44100" \
        --load="module-native-protocol-unix auth-anonymous=1" \
        </dev/null >"$dir/pulse.out" 2>&1 || {
        echo "pulse fixture: the server did not start"; cat "$dir/pulse.out" "$dir/pulse.log" 2>/dev/null; exit 1; }
    i=0
    until pactl info >/dev/null 2>&1; do
        i=$((i + 1))
        if [ $i -gt 200 ]; then echo "pulse fixture: the server does not answer"; exit 1; fi
        sleep 0.1
    done
    parec --latency-msec=10 -d "$sink.monitor" --format=s16le --rate=44100 --channels=1 \
        </dev/null >"$dir/monitor.raw" 2>"$dir/parec.log" &
    echo $! >"$dir/parec.pid"
    # Ready once the recording grows.
    i=0
    while [ "$(stat -c %s "$dir/monitor.raw")" -lt 8820 ]; do
        i=$((i + 1))
        if [ $i -gt 200 ]; then echo "pulse fixture: nothing is recorded"; cat "$dir/parec.log"; exit 1; fi
        sleep 0.1
    done
    echo "pulse fixture: server and recording running in $dir"
    ;;
stop)
    dir=$(sed -n 's/^dir=//p' "$state" 2>/dev/null)
    if [ -n "$dir" ] && [ -d "$dir" ]; then
        stop_pid_file "$dir/parec.pid"
        stop_pid_file "$dir/pulse/pid"
        rm -rf "$dir"
        echo "pulse fixture: stopped and removed $dir"
    fi
    rm -f "$state"
    ;;
*)
    echo "usage: $0 start|stop STATE" >&2
    exit 2
    ;;
esac
