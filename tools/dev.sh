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
    libqt6sql6-sqlite libqt6sql6-psql postgresql
    qt6-translations-l10n qt6-image-formats-plugins
    libsndfile1-dev libjpeg-dev libheif-dev
    fonts-dejavu-core fonts-liberation2 fonts-urw-base35 fonts-lato fonts-open-sans
    fonts-sil-andika fonts-opendyslexic
    sound-theme-freedesktop
    pulseaudio pulseaudio-utils
    espeak-ng libespeak-ng-dev sox
    exfat-fuse exfatprogs fuse3
    xvfb xauth openbox xdotool x11-utils
    desktop-file-utils appstream
    scdoc man-db bsdextrautils
    poppler-utils
    libreoffice-calc
    libarchive-dev shared-mime-info
)

# Newer Debian and Ubuntu ship libheif's codecs as packages of their own
# (Debian 12's libheif1 has them inside): the HEVC decoder that reads an
# iPhone's photos, and the encoder the tests make HEIC files with.
heif_codecs=(libheif-plugin-libde265 libheif-plugin-x265)

. "$here/tools/packages.sh"

build_all() {
    cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build "$build" -j"$(nproc)"
}

case "${1:-}" in
run)
    install_missing "${packages[@]}"
    install_missing $(known_packages "${heif_codecs[@]}")
    build_all
    cd "$here/sample"
    exec "$build/app/zdaniomat"
    ;;
test)
    install_missing "${packages[@]}"
    install_missing $(known_packages "${heif_codecs[@]}")
    build_all
    ctest --test-dir "$build" --output-on-failure -j"$(nproc)"
    ;;
*)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac
