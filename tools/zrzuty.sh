#!/usr/bin/env bash
# Screenshots of the real program for the user guide, saved in docs/obrazki:
# the built program runs on the bundled library (sample/Zasoby) under a
# private Xvfb screen of 1280 x 1024 and is driven with xdotool
# (tools/zrzuty.py tells the states it visits).
#
#   tools/zrzuty.sh [BUILD_DIR]     (default: build beside this folder)
#
# Needs: python3, xvfb, xdotool, imagemagick, x11-utils.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$here/build}
exec python3 "$here/tools/zrzuty.py" --program "$build/app/zdaniomat" --library "$here/sample" --out "$here/docs/obrazki"
