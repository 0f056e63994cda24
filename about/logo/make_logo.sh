#!/usr/bin/env bash
# Draws the logo anew and stores it as about/logo.png: 150 x 150, 8-bit
# palette with one transparent colour. Needs a configured build folder
# (default: build) and ImageMagick.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build="${ZD_BUILD_DIR:-$here/build}"
cmake --build "$build" -j2 --target zd_draw_logo
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
QT_QPA_PLATFORM=offscreen "$build/about/logo/zd_draw_logo" "$tmp/logo32.png"
convert "$tmp/logo32.png" -strip -dither None -colors 255 "PNG8:$here/about/logo.png"
identify "$here/about/logo.png"
