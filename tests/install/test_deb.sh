#!/usr/bin/env bash
# Proves the Debian package on this machine: installs it with apt-get (so its
# dependencies resolve), starts the exercise exactly as its menu entry does
# (the launcher, in the user's home) as an unprivileged user under Xvfb,
# checks that the window appears on the bundled library while the user's own
# library is missing or empty, and on the user's own once it holds pictures
# (but on the bundled one when started in /usr/share/zdaniomat), starts the
# exercise editor as its menu entry does and checks its window, checks that
# every shared library and font the running programs loaded comes from a
# package that the package's dependencies (or recommendations) bring in,
# takes screenshots, then purges the package and checks that none of its
# files is left.
#
#   tests/install/test_deb.sh [--keep-screenshot FILE] [--keep-dependencies] [PACKAGE.deb]
#
# With --keep-screenshot, the exercise's screenshot is kept as FILE and the
# editor's beside it (FILE with "-edytor" before its extension).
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
        -h | --help) sed -n '2,28p' "$0"; exit 0 ;;
        *) deb=$1; shift ;;
    esac
done

app_id=pl.zdaniomat.Zdaniomat
editor_id=pl.zdaniomat.Edytor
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

# The value of KEY= in the [Desktop Entry] group of a desktop file.
entry_value() { # entry_value KEY FILE
    awk -v key="$1" '
        /^\[/ { group = $0; next }
        group == "[Desktop Entry]" && index($0, key "=") == 1 { print substr($0, length(key) + 2); exit }
    ' "$2"
}
desktop=/usr/share/applications/$app_id.desktop
editor_desktop=/usr/share/applications/$editor_id.desktop
check "the exercise's menu entry is installed" test -f "$desktop"
check "the editor's menu entry is installed" test -f "$editor_desktop"
exec_line=$(entry_value Exec "$desktop")
wm_class=$(entry_value StartupWMClass "$desktop")
editor_exec=$(entry_value Exec "$editor_desktop")
editor_class=$(entry_value StartupWMClass "$editor_desktop")
echo "   exercise: Exec=$exec_line StartupWMClass=$wm_class"
echo "   editor:   Exec=$editor_exec StartupWMClass=$editor_class"
check "the exercise's menu entry starts the launcher" test "$exec_line" = /usr/bin/zdaniomat
check "the exercise's menu entry sets no folder (the launcher chooses it)" \
    test -z "$(entry_value Path "$desktop")"
check "the editor's menu entry starts the editor, with any photos to add" \
    test "$editor_exec" = "/usr/bin/zdaniomat-edytor %F"
check "the exercise lies out of the command path" test -x /usr/libexec/zdaniomat/zdaniomat
bundled=/usr/share/zdaniomat
pictures=$(find "$bundled/Zasoby" -maxdepth 1 -iname '*.jpg' | wc -l)
check "the bundled library holds pictures ($pictures)" test "$pictures" -gt 0
check "the guide lies where the exercise's about window looks for it" \
    test -f /usr/libexec/zdaniomat/../../share/zdaniomat/przewodnik.html

echo "== an X server and a user"
display=""
for n in $(seq 90 189); do
    if [[ ! -e /tmp/.X$n-lock && ! -e /tmp/.X11-unix/X$n ]]; then display=$n; break; fi
done
[[ -n $display ]] || die "no free X display number"
Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [[ -e /tmp/.X11-unix/X$display ]] && break; sleep 0.1; done
export DISPLAY=":$display"
home=$scratch/home
mkdir -p "$home/tmp" "$home/run"
chmod 700 "$home/run"
chown -R nobody:nogroup "$home"
user_library=$home/.local/share/zdaniomat/Zasoby

# Starts a command line as user nobody in FOLDER, in a user's session: a
# home and a temporary folder of its own, no TEMP (the exercise then puts
# its sound copy in the session's runtime folder, here XDG_RUNTIME_DIR), the
# package's folder not writable, XDG_DATA_HOME unset (the user's library is
# then ~/.local/share/zdaniomat/Zasoby). Sets app_pid; the output goes to
# $scratch/program.log.
start_as_user() { # start_as_user FOLDER COMMAND...
    local folder=$1
    shift
    (
        cd "$folder" || exit 1
        exec setpriv --reuid=nobody --regid=nogroup --clear-groups \
            env -i DISPLAY=":$display" HOME="$home" TMPDIR="$home/tmp" XDG_RUNTIME_DIR="$home/run" \
            LANG=C.UTF-8 PATH=/usr/bin:/bin "$@"
    ) >"$scratch/program.log" 2>&1 &
    app_pid=$!
}

# Waits for a visible window that `xdotool search ARGS...` finds while the
# program runs; sets window (empty when none appeared).
wait_window() { # wait_window XDOTOOL_SEARCH_ARGS...
    window=""
    for _ in $(seq 150); do
        window=$(xdotool search --onlyvisible "$@" 2>/dev/null | head -n 1)
        [[ -n $window ]] && return
        kill -0 "$app_pid" 2>/dev/null || return
        sleep 0.2
    done
}

stop_program() {
    kill "$app_pid" 2>/dev/null
    wait "$app_pid" 2>/dev/null
    app_pid=""
    echo "   the program's output:"
    sed 's/^/   | /' "$scratch/program.log"
}

# The window's class, from WM_CLASS(STRING) = "instance", "class".
window_class() { xprop -id "$1" WM_CLASS | sed -n 's/.*= "[^"]*", "\([^"]*\)"$/\1/p'; }

# The packages the installed one brings in: its dependencies, its
# recommendations, and theirs.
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

# Everything the running program loaded comes with the package: from the
# packages its dependencies bring in, or those it recommends.
check_loaded() { # check_loaded WHAT
    # (The subshell that started it was replaced by the program: same process.)
    local loaded file owner name alias bad=0 libs=0 fonts=0
    loaded=$(awk '$6 ~ /^\// { print $6 }' "/proc/$app_pid/maps" | sort -u)
    # Loaded by Qt only because they are installed here; a machine without
    # them runs the same: the X11 plugin opens libXcursor when present, and
    # Qt scans the image format plugins it finds (the SVG one among them).
    local optional="libxcursor1 libqt6svg6"
    while IFS= read -r file; do
        [[ -f $file ]] || continue  # /memfd:..., deleted files
        # Code and fonts; not generated data such as caches and locales.
        case $file in
            *.so | *.so.* | */zdaniomat | */zdaniomat-edytor) libs=$((libs + 1)) ;;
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
    check "$1: the $libs libraries and $fonts fonts it loaded come from its dependencies or recommendations" \
        test "$bad" -eq 0
}

# Takes a screenshot of the whole screen into FILE and checks it has more
# than MIN_COLOURS colours (a black screen has one); keeps a copy in KEEP
# when given.
check_screenshot() { # check_screenshot WHAT FILE MIN_COLOURS [KEEP]
    import -window root "$2"
    local colours
    colours=$(convert "$2" -format %k info:)
    check "$1: the screenshot shows it ($colours colours, more than $3)" test "$colours" -gt "$3"
    if [[ -n ${4:-} ]]; then
        cp "$2" "$4" && echo "   screenshot: $4"
    fi
}

# The exercise started as the menu does, in the user's home: its title
# counts the pictures of the library it chose, and its folder is that
# library's working folder.
start_exercise() { # start_exercise WHAT FOLDER EXPECTED_COUNT EXPECTED_FOLDER
    echo "== the exercise, $1"
    start_as_user "$2" "$exec_line"
    wait_window --name 'Liczba obrazk'
    if [[ -z $window ]]; then
        fail "$1: no window appeared"
        return 1
    fi
    sleep 2
    local title
    title=$(xdotool getwindowname "$window")
    check "$1: the title counts $3 pictures (\"$title\")" test "$title" = "Liczba obrazkow : $3"
    check "$1: it runs in $4" test "$(readlink "/proc/$app_pid/cwd")" = "$4"
}

echo "== start as the menus do, as user nobody, under Xvfb"
if start_exercise "the user has no library of their own" "$home" "$pictures" "$bundled"; then
    geometry=$(xdotool getwindowgeometry "$window" | sed -n 's/ *Geometry: //p')
    check "the window has the size of the 1280 x 1024 layout (1216x766, $geometry)" test "$geometry" = 1216x766
    class=$(window_class "$window")
    check "its window class ($class) is the menu entry's StartupWMClass ($wm_class)" test "$class" = "$wm_class"
    check "the window shows the installed icon" \
        grep -qE 'Icon \([0-9]+ x [0-9]+\)' <<<"$(xprop -id "$window" _NET_WM_ICON 2>/dev/null)"
    # A shown exercise: the picture's colours, not a blank screen.
    check_screenshot "the exercise" "$scratch/screen.png" 1000 "$screenshot_copy"
    check_loaded "the exercise"
fi
stop_program

mkdir -p "$user_library"
chown -R nobody:nogroup "$home/.local"
start_exercise "the user's library is empty" "$home" "$pictures" "$bundled"
stop_program

# Two of the bundled pictures, and the feedback sounds, as the editor lays
# out a library.
for f in oklaski.wav zle.wav; do cp "$bundled/Zasoby/$f" "$user_library/"; done
find "$bundled/Zasoby" -maxdepth 1 -iname '*.jpg' | sort | head -n 2 | xargs -d '\n' cp -t "$user_library/"
chown -R nobody:nogroup "$home/.local"
start_exercise "the user's library holds 2 pictures" "$home" 2 "$home/.local/share/zdaniomat"
stop_program
start_exercise "started in $bundled, which holds Zasoby" "$bundled" "$pictures" "$bundled"
stop_program

echo "== the editor, as its menu entry starts it"
start_as_user "$home" "${editor_exec% %F}"  # started from the menu: no photos
wait_window --class "^$editor_class\$"
if [[ -n $window ]]; then
    sleep 2
    title=$(xdotool getwindowname "$window")
    pass "the editor's window appeared: \"$title\""
    check "its title names the editor" test "$title" = "Zdaniomat – edytor ćwiczeń"
    class=$(window_class "$window")
    check "its window class ($class) is the menu entry's StartupWMClass ($editor_class)" \
        test "$class" = "$editor_class"
    check "the editor's window shows its installed icon" \
        grep -qE 'Icon \([0-9]+ x [0-9]+\)' <<<"$(xprop -id "$window" _NET_WM_ICON 2>/dev/null)"
    keep=""
    [[ -n $screenshot_copy ]] && keep="${screenshot_copy%.*}-edytor.${screenshot_copy##*.}"
    check_screenshot "the editor" "$scratch/editor.png" 1 "$keep"
    check_loaded "the editor"
else
    fail "no editor window appeared (class $editor_class)"
fi
stop_program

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
