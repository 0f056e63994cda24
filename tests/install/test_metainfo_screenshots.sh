#!/usr/bin/env bash
# With a web address for the screenshots, the AppStream description lists the
# user guide's screenshots under that address and still validates; an
# address that is not http(s) is refused.
#
#   test_metainfo_screenshots.sh CMAKE APPSTREAMCLI SOURCE_DIR METAINFO_TEMPLATE SCRATCH
set -uo pipefail

cmake_exe=${1:?cmake}
appstreamcli=${2:?appstreamcli}
source=${3:?source folder}
template=${4:?metainfo template}
scratch=${5:?scratch folder}
# The documentation domain: never fetched (the validator runs with --no-net).
base=https://example.org/zdaniomat/

rm -rf -- "$scratch"
mkdir -p -- "$scratch"
out=$scratch/pl.zdaniomat.Zdaniomat.metainfo.xml
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

if "$cmake_exe" -DZD_IN="$template" -DZD_OUT="$out" -DZD_PICTURES="$source/docs/obrazki" \
    -DZD_SCREENSHOT_BASE_URL="$base" -P "$source/data/metainfo.cmake"; then
    images=$(grep -c '<image>https://example.org/zdaniomat/[a-z_]*\.png</image>' "$out")
    defaults=$(grep -c '<screenshot type="default">' "$out")
    echo "screenshots listed: $images, default ones: $defaults"
    [[ $images -ge 1 ]] || fail "no screenshot under the base address"
    [[ $defaults -eq 1 ]] || fail "not exactly one default screenshot"
    grep -q '//cwiczenie' "$out" && fail "the base's trailing slash was doubled"
    # Every listed picture is one of the guide's.
    while IFS= read -r name; do
        [[ -f $source/docs/obrazki/$name ]] || fail "listed screenshot $name is not in docs/obrazki"
    done < <(sed -n 's|.*<image>https://example.org/zdaniomat/\(.*\)</image>.*|\1|p' "$out")
    "$appstreamcli" validate --no-net "$out" || fail "the description with screenshots does not validate"
else
    fail "writing the description with screenshots"
fi

if "$cmake_exe" -DZD_IN="$template" -DZD_OUT="$scratch/bad.xml" -DZD_PICTURES="$source/docs/obrazki" \
    -DZD_SCREENSHOT_BASE_URL="file:///tmp/x" -P "$source/data/metainfo.cmake" 2>/dev/null; then
    fail "a file: address was accepted"
fi

rm -rf -- "$scratch"
[[ $failures -eq 0 ]] || { echo "$failures check(s) failed"; exit 1; }
echo "all checks passed"
