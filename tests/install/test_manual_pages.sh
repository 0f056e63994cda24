#!/usr/bin/env bash
# Reads the built manual pages back as a reader sees them (`man -l`, the
# roff that scdoc wrote) and checks that none of the scdoc source's markup
# is left in them: every "# HEADING" of the source is a heading of the page,
# no line starts with "#", no backtick, no *bold* or _underlined_ word is
# shown with its marks, every code block of the source shows its lines, and
# groff warns of nothing.
#
#   test_manual_pages.sh BUILT_MAN_FOLDER SOURCE_MAN_FOLDER PAGE...
set -uo pipefail

built=${1:?folder of the built pages}
source=${2:?folder of the scdoc sources}
shift 2

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
pass() { echo "ok: $*"; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

for page in "$@"; do
    roff="$scratch/$page.1"
    text="$scratch/$page.txt"
    src="$source/$page.1.scd.in"
    if ! gzip -dc -- "$built/$page.1.gz" >"$roff"; then
        fail "$page: the built page $built/$page.1.gz cannot be read"
        continue
    fi
    # As a reader's terminal shows it, without the bold and underline codes.
    if ! MANWIDTH=100 man --warnings -l "$roff" 2>"$scratch/$page.warnings" | col -b >"$text"; then
        fail "$page: man cannot show the page"
        continue
    fi
    if [ -s "$scratch/$page.warnings" ]; then
        cat "$scratch/$page.warnings"
        fail "$page: groff warns of the page"
    else
        pass "$page: groff warns of nothing"
    fi

    # Each heading of the source is a heading of the page (a line of its
    # own at the left edge), in the same order.
    sed -n 's/^# //p' "$src" >"$scratch/$page.headings"
    grep -E '^[A-Z]' "$text" | grep -vE "^$page\(1\)|^Zdaniomat " >"$scratch/$page.shown"
    if diff -u "$scratch/$page.headings" "$scratch/$page.shown" >"$scratch/$page.diff"; then
        pass "$page: its $(wc -l <"$scratch/$page.headings") headings are the page's headings"
    else
        cat "$scratch/$page.diff"
        fail "$page: the page's headings are not the source's (- source, + page)"
    fi

    # What scdoc would have turned into something else.
    local_marks=$(grep -nE '^[[:space:]]*#|`|(^|[[:space:](])\*[^[:space:]*][^*]*\*([[:space:],.:;)]|$)|(^|[[:space:](])_[[:alnum:]][^_]*_([[:space:],.:;)]|$)' "$text")
    if [ -n "$local_marks" ]; then
        echo "$local_marks"
        fail "$page: markup of the source is shown as it is"
    else
        pass "$page: no markup of the source is left"
    fi

    # The code blocks: each line of each block shows as it is written
    # (a literal "\\" of the source is one backslash).
    block_lines=0
    missing=0
    inside=0
    while IFS= read -r line; do
        if [ "$line" = '```' ]; then
            inside=$((1 - inside))
            continue
        fi
        [ $inside -eq 1 ] || continue
        shown=$(printf '%s' "$line" | sed 's/\\\\/\\/g; s/^[[:space:]]*//')
        [ -n "$shown" ] || continue
        block_lines=$((block_lines + 1))
        grep -qF -- "$shown" "$text" || { echo "   not shown: $shown"; missing=$((missing + 1)); }
    done <"$src"
    if [ $inside -ne 0 ]; then
        fail "$page: a code block of the source is never closed"
    elif [ $missing -ne 0 ]; then
        fail "$page: $missing of the $block_lines lines of the code blocks are not shown"
    else
        pass "$page: the $block_lines lines of its code blocks are shown"
    fi
done

if [ $failures -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "all checks passed"
