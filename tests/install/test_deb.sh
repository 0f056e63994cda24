#!/usr/bin/env bash
# Proves the Debian package on this machine: installs it with apt-get (so its
# dependencies resolve), starts the program exactly as the menu entry does
# (its Exec= in its Path=) as an unprivileged user under Xvfb, checks that
# the window appears on the bundled library and that every shared library
# and font the running program loaded comes from a package that the
# package's dependencies (or recommendations) bring in, takes a screenshot,
# then purges the package and checks that none of its files is left.
#
#   tests/install/test_deb.sh [--keep-screenshot FILE] [--keep-dependencies] [PACKAGE.deb]
#
# The packages that apt-get installs along with it (missing dependencies and
# recommendations) are purged again at the end, unless --keep-dependencies.
# Without a package it builds one with tools/deb.sh. Needs root (it
# installs and removes a system package), Xvfb, xdotool, ImageMagick and
# x11-utils. Refuses to run while a zdaniomat package is already installed.
# Not part of the ctest run, since it changes the system.
set -uo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
screenshot_copy=""
deb=""
keep_pulled=0
while [[ $# -gt 0 ]]; do
    case $1 in
        --keep-screenshot) screenshot_copy=${2:?file}; shift 2 ;;
        --keep-dependencies) keep_pulled=1; shift ;;
        -h | --help) sed -n '2,19p' "$0"; exit 0 ;;
        *) deb=$1; shift ;;
    esac
done

app_id=pl.zdaniomat.Zdaniomat
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }
check() { # check DESCRIPTION COMMAND...
    local what=$1
    shift
    if "$@"; then pass "$what"; else fail "$what"; fi
}
die() { echo "test_deb: $*" >&2; exit 2; }

[[ $(id -u) -eq 0 ]] || die "run as root: it installs and removes a system package"
for tool in Xvfb xdotool import convert xprop dpkg apt-get apt-cache setpriv; do
    command -v "$tool" >/dev/null 2>&1 || die "$tool is missing (apt-get install xvfb xdotool imagemagick x11-utils)"
done
if dpkg-query -W -f='${Status}' zdaniomat 2>/dev/null | grep -q ' installed$'; then
    die "a zdaniomat package is already installed; remove it first (apt-get remove --purge zdaniomat)"
fi

if [[ -z $deb ]]; then
    echo "== building the package (tools/deb.sh)"
    deb=$("$here/tools/deb.sh" | tail -n 1) || die "tools/deb.sh failed"
fi
[[ -f $deb ]] || die "no package at $deb"
deb=$(cd "$(dirname "$deb")" && pwd)/$(basename "$deb")

scratch=$(mktemp -d /tmp/zd_test_deb.XXXXXX)
chmod 755 "$scratch"
xvfb_pid=""
app_pid=""
cleanup() {
    [[ -n $app_pid ]] && kill "$app_pid" 2>/dev/null
    [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf -- "$scratch"
}
trap cleanup EXIT

echo "== the package"
dpkg-deb --info "$deb" | sed -n '/Package:/,$p'
version=$(dpkg-deb -f "$deb" Version)

echo "== install: apt-get install $deb"
before_pkgs=$scratch/packages.before
dpkg-query -W -f='${Package}\n' | sort >"$before_pkgs"
if ! DEBIAN_FRONTEND=noninteractive apt-get install -y "$deb" >"$scratch/install.log" 2>&1; then
    cat "$scratch/install.log"
    die "the package did not install"
fi
check "the package is installed (version $version)" \
    test "$(dpkg-query -W -f='${Status} ${Version}' zdaniomat)" = "install ok installed $version"
pulled=$(dpkg-query -W -f='${Package}\n' | sort | comm -13 "$before_pkgs" - | grep -vx zdaniomat | tr '\n' ' ')
echo "   packages apt-get added besides it: ${pulled:-none}"
dpkg -L zdaniomat >"$scratch/files"

desktop=/usr/share/applications/$app_id.desktop
entry_value() {
    awk -v key="$1" '
        /^\[/ { group = $0; next }
        group == "[Desktop Entry]" && index($0, key "=") == 1 { print substr($0, length(key) + 2); exit }
    ' "$desktop"
}
check "the menu entry is installed" test -f "$desktop"
exec_line=$(entry_value Exec)
path_line=$(entry_value Path)
wm_class=$(entry_value StartupWMClass)
echo "   Exec=$exec_line"
echo "   Path=$path_line"
check "the menu entry starts the program in /usr/share/zdaniomat" test "$path_line" = /usr/share/zdaniomat
check "the menu entry's command takes no arguments" test "$exec_line" = "${exec_line%% *}"
pictures=$(find "$path_line/Zasoby" -maxdepth 1 -iname '*.jpg' | wc -l)
check "the menu entry's folder holds the bundled library ($pictures pictures)" test "$pictures" -gt 0
check "the guide lies where the about window looks for it" test -f /usr/bin/../share/zdaniomat/przewodnik.html

echo "== start as the menu does, as user nobody, under Xvfb"
display=""
for n in $(seq 90 189); do
    if [[ ! -e /tmp/.X$n-lock && ! -e /tmp/.X11-unix/X$n ]]; then display=$n; break; fi
done
[[ -n $display ]] || die "no free X display number"
Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [[ -e /tmp/.X11-unix/X$display ]] && break; sleep 0.1; done
home=$scratch/home
mkdir -p "$home/tmp" "$home/run"
chmod 700 "$home/run"
chown -R nobody:nogroup "$home"
# A user's session: a home and a temporary folder of its own, no TEMP (the
# program then puts its sound copy in the session's runtime folder, here
# XDG_RUNTIME_DIR), the package's folder not writable.
(
    cd "$path_line" || exit 1
    exec setpriv --reuid=nobody --regid=nogroup --clear-groups \
        env -i DISPLAY=":$display" HOME="$home" TMPDIR="$home/tmp" XDG_RUNTIME_DIR="$home/run" \
        LANG=C.UTF-8 PATH=/usr/bin:/bin "$exec_line"
) >"$scratch/program.log" 2>&1 &
app_pid=$!
export DISPLAY=":$display"

window=""
for _ in $(seq 150); do
    window=$(xdotool search --onlyvisible --name 'Liczba obrazk' 2>/dev/null | head -n 1)
    [[ -n $window ]] && break
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.2
done
if [[ -n $window ]]; then
    sleep 2
    title=$(xdotool getwindowname "$window")
    geometry=$(xdotool getwindowgeometry "$window" | sed -n 's/ *Geometry: //p')
    pass "the window appeared: \"$title\", $geometry"
    check "its title counts the bundled library's $pictures pictures" test "$title" = "Liczba obrazkow : $pictures"
    check "the window has the size of the 1280 x 1024 layout (1216x766)" test "$geometry" = 1216x766
    # WM_CLASS(STRING) = "instance", "class": the desktop matches the class.
    class=$(xprop -id "$window" WM_CLASS | sed -n 's/.*= "[^"]*", "\([^"]*\)"$/\1/p')
    check "its window class ($class) is the menu entry's StartupWMClass ($wm_class)" \
        test "$class" = "$wm_class"
    check "the window shows the installed icon" \
        grep -qE 'Icon \([0-9]+ x [0-9]+\)' <<<"$(xprop -id "$window" _NET_WM_ICON 2>/dev/null)"
    import -window root "$scratch/screen.png"
    # A shown exercise: the picture's colours, not a blank screen.
    colours=$(convert "$scratch/screen.png" -format %k info:)
    check "the screenshot shows a picture ($colours colours)" test "$colours" -gt 1000
    if [[ -n $screenshot_copy ]]; then
        cp "$scratch/screen.png" "$screenshot_copy" && echo "   screenshot: $screenshot_copy"
    fi

    # Everything the running program loaded comes with the package: from
    # the packages its dependencies bring in, or those it recommends.
    closure=$scratch/closure
    {
        echo zdaniomat
        apt-cache depends --recurse --no-recommends --no-suggests --no-conflicts --no-breaks \
            --no-replaces --no-enhances zdaniomat
        for rec in $(dpkg-query -W -f='${Recommends}' zdaniomat | tr -d ' ' | tr ',' ' '); do
            echo "${rec%%|*}"
            apt-cache depends --recurse --no-recommends --no-suggests --no-conflicts --no-breaks \
                --no-replaces --no-enhances "${rec%%|*}"
        done
    } | sed -E 's/^ *[|]?[A-Za-z-]*: *//; s/[<>]//g; s/:.*//; s/^ +//' | grep -v '^$' | sort -u >"$closure"
    # (The subshell that started it was replaced by the program: same process.)
    loaded=$(awk '$6 ~ /^\// { print $6 }' "/proc/$app_pid/maps" | sort -u)
    # Loaded by Qt only because they are installed here; a machine without
    # them runs the same: the X11 plugin opens libXcursor when present, and
    # Qt scans the image format plugins it finds (the SVG one among them).
    optional="libxcursor1 libqt6svg6"
    bad=0
    libs=0
    fonts=0
    while IFS= read -r file; do
        [[ -f $file ]] || continue  # /memfd:..., deleted files
        # Code and fonts; not generated data such as caches and locales.
        case $file in
            *.so | *.so.* | */zdaniomat) libs=$((libs + 1)) ;;
            */fonts/*) fonts=$((fonts + 1)) ;;
            *) continue ;;
        esac
        owner=""
        # dpkg may know the file by its path before /usr was merged.
        for name in "$file" "$(readlink -f "$file")"; do
            for alias in "$name" "${name/#\/usr\/lib/\/lib}" "${name/#\/usr\/bin/\/bin}"; do
                owner=$(dpkg -S "$alias" 2>/dev/null | head -n 1 | sed 's/[:,].*//')
                [[ -n $owner ]] && break 2
            done
        done
        if [[ -z $owner ]]; then
            echo "   loaded, but from no package: $file"
            bad=1
        elif grep -qx "$owner" "$closure"; then
            :
        elif [[ " $optional " == *" $owner "* ]]; then
            echo "   loaded because it is installed here, not needed: $file ($owner)"
        else
            echo "   loaded from $owner, which the package neither depends on nor recommends: $file"
            bad=1
        fi
    done <<<"$loaded"
    check "the $libs libraries and $fonts fonts it loaded come from its dependencies or recommendations" \
        test "$bad" -eq 0
else
    fail "no window appeared"
    cat "$scratch/program.log"
fi
kill "$app_pid" 2>/dev/null
wait "$app_pid" 2>/dev/null
app_pid=""
echo "   the program's output:"
sed 's/^/   | /' "$scratch/program.log"
copies=$(find "$home" -name 'kopia_ansii.wav' 2>/dev/null | sed "s|$home|~|")
echo "   sound copies written: ${copies:-none}"
check "nothing written into the package's folder" test -z "$(find /usr/share/zdaniomat -newer "$scratch/files" 2>/dev/null | head -n 1)"

echo "== remove: apt-get remove --purge zdaniomat"
if ! DEBIAN_FRONTEND=noninteractive apt-get remove --purge -y zdaniomat >"$scratch/remove.log" 2>&1; then
    cat "$scratch/remove.log"
    fail "the package did not remove"
fi
check "the package is gone, configuration and all" \
    test -z "$(dpkg-query -W -f='${Status}' zdaniomat 2>/dev/null | grep -v 'not-installed')"
left=0
while IFS= read -r path; do
    [[ $path == /. ]] && continue
    if [[ -d $path ]]; then
        # A folder may stay only when another package owns it or something
        # else lives in it.
        if [[ -z $(ls -A "$path") ]] && ! dpkg -S "$path" >/dev/null 2>&1; then
            echo "   left behind: empty folder $path"
            left=1
        fi
    elif [[ -e $path || -L $path ]]; then
        echo "   left behind: $path"
        left=1
    fi
done <"$scratch/files"
check "none of its $(wc -l <"$scratch/files") files and folders is left behind" test "$left" -eq 0
check "its data folder is gone" test ! -e /usr/share/zdaniomat
# The machine as it was: the packages that came with it go too.
if [[ -n $pulled && $keep_pulled -eq 0 ]]; then
    echo "== remove what apt-get brought in with it: $pulled"
    # shellcheck disable=SC2086
    if DEBIAN_FRONTEND=noninteractive apt-get purge -y $pulled >"$scratch/purge.log" 2>&1; then
        still=$(dpkg-query -W -f='${Package} ${Status}\n' $pulled 2>/dev/null | grep ' installed$' | cut -d' ' -f1 | tr '\n' ' ')
        check "the packages it brought in are gone again" test -z "$still"
    else
        cat "$scratch/purge.log"
        fail "removing the packages it brought in"
    fi
fi

if [[ $failures -gt 0 ]]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "all checks passed"
