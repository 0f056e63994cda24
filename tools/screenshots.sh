#!/usr/bin/env bash
# Screenshots of the real programs for the user guide, saved in docs/obrazki:
# the built exercise runs on the bundled library (sample/Zasoby), then the
# editor on a few of its pictures, each under a private Xvfb screen of
# 1280 x 1024, then both with four children on a screen of 1366 x 768,
# driven with xdotool (tools/screenshots.py tells the states it visits),
# last the pictures of the "Czytanie" options, reading along with a private
# PulseAudio server's null sink as the sound device, and the big screen at
# 1366 x 768 and 1920 x 1080.
#
#   tools/screenshots.sh [BUILD_DIR [OPTION...]]   (default: build beside this folder)
#
# OPTION: --reading-only, --children-only or --big-screen-only (only those
# pictures), --keep.
# Needs: python3, xvfb, xdotool, imagemagick, x11-utils, pulseaudio,
# pulseaudio-utils.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$here/build}
[ $# -gt 0 ] && shift
exec python3 "$here/tools/screenshots.py" --program "$build/app/zdaniomat" --editor "$build/editor/zdaniomat-edytor" --library "$here/sample" --out "$here/docs/obrazki" "$@"
