#!/usr/bin/env bash
# Builds the Debian package of Zdaniomat.
#
#   tools/deb.sh [BUILD_DIR]      (default: build-deb beside this folder)
#
# Configures a build folder of its own for the prefix /usr (Release, no
# tests), builds the programs (the launcher "zdaniomat", the exercise it
# starts, and the exercise editor), and packs them with CPack's DEB
# generator: the package's dependencies come from dpkg-shlibdeps, with Qt's
# image format plugins (WebP, TIFF) added (libespeak-ng1, the editor's
# computer voice, comes from dpkg-shlibdeps), its recommendations (the fonts,
# the sound theme, xdg-utils, libheif's HEVC decoder) from the
# top-level CMakeLists.txt. The path of the .deb is the last line printed.
#
# The programs are built with Debian's hardening flags (dpkg-buildflags with
# every hardening feature, bind-now among them) and stripped as dh_strip
# does (tools/strip-deb.sh). The package holds the copyright file and the
# changelog (-DZD_DEB=ON) and the manual pages.
#
# Needs cmake, the build's packages (tools/dev.sh installs them, scdoc for
# the manual pages among them), dpkg-shlibdeps and dpkg-buildflags (package
# dpkg-dev). tests/install/test_deb.sh installs the
# package, starts it the way the menu does, and removes it again.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$here/build-deb}

for tool in cmake cpack dpkg-shlibdeps dpkg-buildflags scdoc strip; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "deb.sh: $tool is missing (apt-get install cmake dpkg-dev scdoc binutils)" >&2
        exit 3
    fi
done

flags() { DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1"; }
cxxflags="$(flags CPPFLAGS) $(flags CXXFLAGS)"
ldflags=$(flags LDFLAGS)

cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr -DBUILD_TESTING=OFF \
    -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" \
    -DCMAKE_STRIP="$here/tools/strip-deb.sh" -DZD_DEB=ON >/dev/null
cmake --build "$build" -j2 --target zdaniomat-start zdaniomat zdaniomat-edytor zd_manpage zd_changelog
rm -f -- "$build"/zdaniomat_*.deb
(cd "$build" && cpack -G DEB)

shopt -s nullglob
debs=("$build"/zdaniomat_*.deb)
if [[ ${#debs[@]} -ne 1 ]]; then
    echo "deb.sh: expected one package in $build, found ${#debs[@]}" >&2
    exit 1
fi
echo "${debs[0]}"
