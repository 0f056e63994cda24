#!/usr/bin/env bash
# Sets up a Debian 12 / Ubuntu machine for Zdaniomat, builds it, and then
# either starts it on the bundled picture library ("run") or runs the whole
# test suite ("test").
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="${ZD_BUILD_DIR:-$here/build}"

packages=(
    g++ make cmake pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev qt6-qpa-plugins libgl-dev
    libsndfile1-dev libjpeg-dev
    fonts-dejavu-core fonts-liberation2 fonts-urw-base35 fonts-lato fonts-open-sans
    sound-theme-freedesktop
    pulseaudio pulseaudio-utils
    espeak-ng sox
    xvfb xauth
    desktop-file-utils appstream
)

install_missing() {
    local missing=()
    for p in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

build_all() {
    cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build "$build" -j"$(nproc)"
}

case "${1:-}" in
run)
    install_missing
    build_all
    cd "$here/sample"
    exec "$build/app/zdaniomat"
    ;;
test)
    install_missing
    build_all
    ctest --test-dir "$build" --output-on-failure -j"$(nproc)"
    ;;
*)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac
