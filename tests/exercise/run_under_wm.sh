#!/usr/bin/env bash
# Runs a test program on an X server of its own (Xvfb, of the given size)
# under a real window manager (Openbox), which frames the windows.
#
#   run_under_wm.sh WIDTHxHEIGHT PROGRAM [ARGS...]
#
# Ends with 77 (skipped) when Xvfb or Openbox is not installed.
set -u

size=$1
shift
xvfb=$(command -v Xvfb) || { echo "Xvfb not installed: skipped"; exit 77; }
wm=$(command -v openbox) || { echo "openbox not installed: skipped"; exit 77; }

work=$(mktemp -d)
server=
manager=
finish() {
    [ -n "$manager" ] && kill "$manager" 2>/dev/null && wait "$manager" 2>/dev/null
    [ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
    rm -rf "$work"
}
trap finish EXIT

# The server tells its display number once it accepts connections.
exec 3>"$work/display"
"$xvfb" -displayfd 3 -screen 0 "${size}x24" -nolisten tcp >"$work/xvfb.log" 2>&1 &
server=$!
exec 3>&-
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
[ -s "$work/display" ] || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=:$(head -n1 "$work/display")

# Openbox runs its start-up command once it manages the screen.
HOME=$work XDG_CONFIG_HOME=$work/config "$wm" --sm-disable --startup "touch $work/ready" >"$work/wm.log" 2>&1 &
manager=$!
for _ in $(seq 100); do
    [ -e "$work/ready" ] && break
    sleep 0.1
done
[ -e "$work/ready" ] || { echo "Openbox did not start"; cat "$work/wm.log"; exit 1; }

QT_QPA_PLATFORM=xcb "$@"
