#!/usr/bin/env bash
# Installs the built programs with DESTDIR into a temporary folder and checks
# the tree a desktop sees: the launcher "zdaniomat" in bin and the exercise
# it starts in libexec/zdaniomat, the exercise editor, the bundled library
# (0644, the same files as sample/Zasoby), the user guide where the about
# window looks for it (with every page and picture it links to), the icons,
# the exercise pack's MIME type with its icon (which update-mime-database
# takes, and the editor's desktop entry opens), the AppStream description, and the desktop entries of the exercise and the
# editor, whose Exec= names the installed commands, with no Path= (the
# launcher chooses the exercise's folder). Nothing else may be installed.
#
# Done twice: for the configured prefix, and for another prefix given only at
# install time (`cmake --install --prefix`), which the desktop entry must
# follow too.
#
#   test_installed_tree.sh CMAKE BUILD_DIR SOURCE_DIR CONFIGURED_PREFIX SCRATCH [DESKTOP_FILE_VALIDATE]
set -uo pipefail

cmake_exe=${1:?cmake}
build=${2:?build folder}
source=${3:?source folder}
configured_prefix=${4:?configured prefix}
scratch=${5:?scratch folder}
validate=${6:-}

app_id=pl.zdaniomat.Zdaniomat
editor_id=pl.zdaniomat.Edytor
pack_type=application/x-zdaniomat-pack
pack_icon=application-x-zdaniomat-pack
sizes="16 24 32 48 64 128 256"
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
pass() { echo "ok: $*"; }
check() { # check DESCRIPTION COMMAND...
    local what=$1
    shift
    if "$@"; then pass "$what"; else fail "$what"; fi
}

# The value of KEY= in the [Desktop Entry] group of a desktop file.
entry_value() {
    awk -v key="$1" '
        /^\[/ { group = $0; next }
        group == "[Desktop Entry]" && index($0, key "=") == 1 { print substr($0, length(key) + 2); exit }
    ' "$2"
}

# Width and height of a PNG, from its header.
png_size() {
    local w h
    w=$(od -An -tu1 -j16 -N4 "$1" | awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4 }')
    h=$(od -An -tu1 -j20 -N4 "$1" | awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4 }')
    echo "${w}x${h}"
}

check_tree() { # check_tree PREFIX [--prefix]
    local prefix=$1 how=$2
    local root=$scratch/root
    local top=$root$prefix
    rm -rf -- "$scratch"
    mkdir -p -- "$root"
    echo "== install with DESTDIR, prefix $prefix ($how)"
    local args=(--install "$build")
    [[ $how == "given at install time" ]] && args+=(--prefix "$prefix")
    if ! DESTDIR=$root "$cmake_exe" "${args[@]}" >"$scratch/install.log" 2>&1; then
        cat "$scratch/install.log"
        fail "cmake --install ($prefix)"
        return
    fi

    # Exactly the expected files.
    local expected=$scratch/expected actual=$scratch/actual
    {
        echo "bin/zdaniomat"
        echo "bin/zdaniomat-edytor"
        echo "libexec/zdaniomat/zdaniomat"
        echo "share/metainfo/$app_id.metainfo.xml"
        for id in "$app_id" "$editor_id"; do
            echo "share/applications/$id.desktop"
            echo "share/icons/hicolor/scalable/apps/$id.svg"
            for size in $sizes; do
                echo "share/icons/hicolor/${size}x${size}/apps/$id.png"
            done
        done
        echo "share/mime/packages/pl.zdaniomat.pakiet.xml"
        echo "share/icons/hicolor/scalable/mimetypes/$pack_icon.svg"
        for size in $sizes; do
            echo "share/icons/hicolor/${size}x${size}/mimetypes/$pack_icon.png"
        done
        echo "share/man/man1/zdaniomat.1.gz"
        echo "share/man/man1/zdaniomat-edytor.1.gz"
        echo "share/zdaniomat/przewodnik.html"
        echo "share/zdaniomat/guide.html"
        (cd "$source/docs" && find obrazki -maxdepth 1 -type f -name '*.png') | sed 's|^|share/zdaniomat/|'
        (cd "$source/sample" && find Zasoby -type f) | sed 's|^|share/zdaniomat/|'
    } | sed "s|^|${prefix#/}/|" | LC_ALL=C sort >"$expected"
    (cd "$root" && find . -type f -o -type l) | sed 's|^\./||' | LC_ALL=C sort >"$actual"
    if diff -u "$expected" "$actual" >"$scratch/tree.diff"; then
        pass "the installed files are exactly the expected $(wc -l <"$expected")"
    else
        cat "$scratch/tree.diff"
        fail "the installed files differ from the expected ones (- missing, + extra)"
    fi

    local program page
    for program in bin/zdaniomat bin/zdaniomat-edytor libexec/zdaniomat/zdaniomat; do
        check "$program is an executable" test -x "$top/$program"
    done
    for page in zdaniomat zdaniomat-edytor; do
        check "the manual page of $page is roff of section 1, for this version" \
            grep -qx "\.TH \"$page\" \"1\" \"[0-9-]*\" \"Zdaniomat $(sed -n 's/^set(ZD_VERSION \(.*\))$/\1/p' "$source/release.cmake")\"" \
            <(gzip -dc -- "$top/share/man/man1/$page.1.gz")
    done
    # The launcher finds the installed exercise and hands it its arguments:
    # the exercise, not the launcher, is what knows Qt's -platform option
    # and fails on a platform that does not exist.
    local out
    out=$(cd "$scratch" && ulimit -c 0 && env -u QT_QPA_PLATFORM HOME="$scratch/home" XDG_DATA_HOME="$scratch/data" \
        "$top/bin/zdaniomat" -platform zd-no-such-platform 2>&1)
    check "the installed launcher starts the installed exercise" grep -q 'zd-no-such-platform' <<<"$out"
    check "the installed launcher complains of nothing" test "${out#zdaniomat:}" = "$out"

    # The bundled library: the same files, writable by their owner alone.
    local bad=0 f
    while IFS= read -r f; do
        cmp -s -- "$source/sample/$f" "$top/share/zdaniomat/$f" || { echo "   differs: $f"; bad=1; }
        [[ $(stat -c %a -- "$top/share/zdaniomat/$f") == 644 ]] || { echo "   not 644: $f ($(stat -c %a -- "$top/share/zdaniomat/$f"))"; bad=1; }
    done < <(cd "$source/sample" && find Zasoby -type f)
    check "the bundled library is installed unchanged, writable by its owner alone" test "$bad" -eq 0

    # The guide where the installed exercise's about window looks for it:
    # share/zdaniomat, from the exercise's folder libexec/zdaniomat.
    check "the Polish guide lies where the about window looks for it" \
        test -f "$top/libexec/zdaniomat/../../share/zdaniomat/przewodnik.html"
    local target
    for page in przewodnik.html guide.html; do
        bad=0
        [[ -f $top/share/zdaniomat/$page ]] || continue
        while IFS= read -r target; do
            target=${target%%#*}
            [[ -z $target || $target == *://* || $target == mailto:* ]] && continue
            [[ -f $top/share/zdaniomat/$target ]] || { echo "   $page links to missing $target"; bad=1; }
        done < <(grep -oE '(src|href)="[^"]*"' "$top/share/zdaniomat/$page" | sed -E 's/^(src|href)="(.*)"$/\2/')
        check "every page and picture that $page links to is installed" test "$bad" -eq 0
        check "$page shows screenshots" grep -q 'src="obrazki/[^"]*\.png"' "$top/share/zdaniomat/$page"
    done
    check "the Polish guide links to the English one" grep -q 'href="guide.html"' "$top/share/zdaniomat/przewodnik.html"
    check "the English guide links to the Polish one" grep -q 'href="przewodnik.html"' "$top/share/zdaniomat/guide.html"

    # Icons of the sizes their folders say.
    bad=0
    local id
    for id in "$app_id" "$editor_id"; do
        for size in $sizes; do
            f=$top/share/icons/hicolor/${size}x${size}/apps/$id.png
            [[ -f $f ]] || continue
            [[ $(png_size "$f") == "${size}x${size}" ]] || { echo "   $f is $(png_size "$f")"; bad=1; }
        done
        check "the scalable icon $id is an SVG" grep -q '<svg' "$top/share/icons/hicolor/scalable/apps/$id.svg"
    done
    for size in $sizes; do
        f=$top/share/icons/hicolor/${size}x${size}/mimetypes/$pack_icon.png
        [[ -f $f ]] || continue
        [[ $(png_size "$f") == "${size}x${size}" ]] || { echo "   $f is $(png_size "$f")"; bad=1; }
    done
    check "the scalable icon of the pack's type is an SVG" \
        grep -q '<svg' "$top/share/icons/hicolor/scalable/mimetypes/$pack_icon.svg"
    check "each PNG icon has the size of its folder" test "$bad" -eq 0

    # The pack's type: "*.zdaniomat", a ZIP, with its icon, in the shared
    # MIME database as update-mime-database builds it; the editor opens it.
    local mime=$top/share/mime/packages/pl.zdaniomat.pakiet.xml
    if [[ -f $mime ]]; then
        bad=0
        grep -q "<mime-type type=\"$pack_type\">" "$mime" || bad=1
        grep -q '<glob pattern="\*.zdaniomat"/>' "$mime" || bad=1
        grep -q '<sub-class-of type="application/zip"/>' "$mime" || bad=1
        grep -q "<icon name=\"$pack_icon\"/>" "$mime" || bad=1
        check "the pack's type names its glob, ZIP as its parent and its icon" test "$bad" -eq 0
        if command -v update-mime-database >/dev/null 2>&1; then
            cp -r -- "$top/share/mime" "$scratch/mime"
            update-mime-database "$scratch/mime" >/dev/null 2>&1
            check "the shared MIME database takes the pack's type" \
                grep -q "^$pack_type:\*\.zdaniomat$" "$scratch/mime/globs"
        fi
    fi
    check "the editor's desktop entry opens the pack's type" \
        grep -q "^MimeType=.*$pack_type;" "$top/share/applications/$editor_id.desktop"

    # The menu entries: the installed commands, in no folder of their own
    # (a Path= would take the exercise away from the user's library).
    local desktop command exec_line icon
    # (The editor takes photos to add: a file manager's "Open with".)
    for id in "$app_id:zdaniomat" "$editor_id:zdaniomat-edytor %F"; do
        command=${id#*:}
        id=${id%%:*}
        desktop=$top/share/applications/$id.desktop
        [[ -f $desktop ]] || continue
        exec_line=$(entry_value Exec "$desktop")
        icon=$(entry_value Icon "$desktop")
        check "$id: Exec= is the installed command ($exec_line)" test "$exec_line" = "$prefix/bin/$command"
        check "$id: no Path=" test -z "$(entry_value Path "$desktop")"
        check "$id: Icon= names its own installed icon ($icon)" test "$icon" = "$id" -a \
            -f "$top/share/icons/hicolor/scalable/apps/$icon.svg"
        if [[ -n $validate ]]; then
            check "$id: the installed desktop entry validates" "$validate" "$desktop"
        fi
    done
    check "the AppStream description launches the installed desktop entry" \
        grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$top/share/metainfo/$app_id.metainfo.xml"
}

check_tree "$configured_prefix" "configured"
other=/opt/zdaniomat-test
[[ $configured_prefix == "$other" ]] && other=/opt/zdaniomat-test2
check_tree "$other" "given at install time"
rm -rf -- "$scratch"

if [[ $failures -gt 0 ]]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "all checks passed"
