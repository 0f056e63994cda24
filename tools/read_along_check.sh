#!/bin/sh
# Reading along against the sound actually played: starts the sound tests'
# private PulseAudio server with a null sink and a recording of it, runs
# the real exercise window reading a sentence along into it
# (zd_read_along_check), and stops the server. Prints, for each word, when
# its sound begins in the recording and when its light came on; writes the
# recording and the light's log into OUT_FOLDER.
#
#   tools/read_along_check.sh [BUILD_DIR] [OUT_FOLDER]
#
# Needs: pulseaudio, pulseaudio-utils (as the sound tests).
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
out=${2:-$build/read_along_check}
state=$(mktemp /tmp/zd-read-along.XXXXXX)
trap '/bin/sh "$here/tests/sound/pulse_fixture.sh" stop "$state" >/dev/null' EXIT
/bin/sh "$here/tests/sound/pulse_fixture.sh" start "$state"
QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} ZD_PULSE_STATE=$state \
    "$build/tools/zd_read_along_check" "$out"
