#!/usr/bin/env bash
# Checks an installed Corvanth: the installed tree holds what it should and nothing else, the
# desktop entry and the AppStream file pass their validators, the manual pages format cleanly,
# and the programs work as a user meets them: corvanth answers its command line, corvanth-kb
# finds the installed sample sound, and corvanth started on a fresh home folder copies the
# sample, runs there to its shell and ends cleanly on SIGTERM.
# Usage: check-installed.sh PREFIX SOURCE_DIR BUILD_DIR [LIST]
#   LIST: a file naming the installed paths, one a line (`dpkg -L corvanth`); by default every
#   file under PREFIX.
set -euo pipefail
prefix=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
build=$(cd "$3" && pwd)
list=${4:-}

failures=0
fail() {
    echo "FAILED: $*" >&2
    failures=$((failures + 1))
}
check() { # check DESCRIPTION COMMAND...
    local what=$1
    shift
    "$@" || fail "$what"
}

id=$(sed -n 's/^set(CORVANTH_APP_ID \(.*\))$/\1/p' "$source/cmake/Install.cmake")
version=$(sed -n '1s/^corvanth (\([^)]*\)).*/\1/p' "$source/packaging/changelog")
sizes=(16 22 24 32 48 64 128 256)
metainfo=share/metainfo/$id.metainfo.xml
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# ---- the tree ----------------------------------------------------------------------------------
{
    printf '%s\n' bin/corvanth bin/corvanth-kb lib/corvanth/corvanth-browser.so \
        "share/applications/$id.desktop" "$metainfo" \
        "share/icons/hicolor/scalable/apps/$id.svg" \
        share/man/man1/corvanth.1.gz share/man/man1/corvanth-kb.1.gz \
        share/doc/corvanth/copyright share/doc/corvanth/changelog.gz
    for s in "${sizes[@]}"; do echo "share/icons/hicolor/${s}x${s}/apps/$id.png"; done
    sed -n 's|.*<image [^>]*>.*/\([^/<]*\)</image>.*|share/corvanth/screenshots/\1|p' \
        "$source/packaging/corvanth.metainfo.xml.in"
    (cd "$build/kb/sample/" && find . -type f | sed 's|^\./|share/corvanth/sample/|')
} | sort > "$work/expected"
if [ -n "$list" ]; then
    while read -r path; do
        if [ -f "$path" ] || [ -L "$path" ]; then
            case $path in
            "$prefix"/*) echo "${path#"$prefix"/}" ;;
            *) echo "outside $prefix: $path" ;;
            esac
        fi
    done < "$list"
else
    (cd "$prefix" && find . -type f -o -type l | sed 's|^\./||')
fi | sort > "$work/installed"
check "the installed files are those expected (< expected, > installed)" \
    diff "$work/expected" "$work/installed"

check "the sample is installed as it was built" diff -r "$build/kb/sample" "$prefix/share/corvanth/sample"
for p in bin/corvanth bin/corvanth-kb; do
    check "$p is a program" test -x "$prefix/$p"
done
check "the browser module is no program" test ! -x "$prefix/lib/corvanth/corvanth-browser.so"
for s in "${sizes[@]}"; do
    check "the ${s}px icon is ${s} x ${s}" \
        grep -q "PNG image data, $s x $s," <(file "$prefix/share/icons/hicolor/${s}x${s}/apps/$id.png")
done
check "the pictures the AppStream file names are the README's" \
    diff <(cd "$source/docs" && ls -- *.png) <(cd "$prefix/share/corvanth/screenshots" && ls)

# ---- the desktop files and the manual pages ----------------------------------------------------
check "desktop-file-validate passes" desktop-file-validate "$prefix/share/applications/$id.desktop"
check "appstreamcli validate passes" appstreamcli validate --no-net "$prefix/$metainfo"
check "the menu entry starts the installed program" \
    grep -qx 'Exec=corvanth %f' "$prefix/share/applications/$id.desktop"
if command -v man > /dev/null; then
    for page in corvanth corvanth-kb; do
        LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z \
            "$prefix/share/man/man1/$page.1.gz" > /dev/null 2> "$work/man.err" || true
        check "the manual page $page(1) formats without a warning" test ! -s "$work/man.err"
        [ -s "$work/man.err" ] && cat "$work/man.err" >&2
    done
fi

# ---- the programs ------------------------------------------------------------------------------
check "corvanth --version names version $version" \
    test "$("$prefix/bin/corvanth" --version)" = "corvanth $version"
check "corvanth --help shows the usage" grep -q '^usage: corvanth' <("$prefix/bin/corvanth" --help)
code=0
"$prefix/bin/corvanth" --bogus 2> /dev/null || code=$?
check "a bad option ends with status 2" test "$code" = 2
check "corvanth-kb verify finds the installed sample sound" \
    "$prefix/bin/corvanth-kb" verify "$prefix/share/corvanth/sample" > /dev/null

# A new user: no copy of the sample yet.
home=$work/home
mkdir -p "$home"
copy=$home/.local/share/corvanth/sample
(cd "$home" && exec env -u XDG_DATA_HOME HOME="$home" XDG_RUNTIME_DIR="$home" \
    QT_QPA_PLATFORM=offscreen "$prefix/bin/corvanth" > "$work/run.log" 2>&1) &
pid=$!
opened=0
for _ in $(seq 300); do
    if ls -l "/proc/$pid/fd" 2> /dev/null | grep -q -- "-> $copy/DRUME.DBT$"; then
        opened=1
        break
    fi
    kill -0 "$pid" 2> /dev/null || break
    sleep 0.1
done
check "the first start runs on its copy of the sample" test "$opened" = 1
# The signal ends the program once its shell shows, as File > Exit does; a stop notice would
# hold it.
kill -TERM "$pid" 2> /dev/null || true
for _ in $(seq 300); do
    kill -0 "$pid" 2> /dev/null || break
    sleep 0.1
done
if kill -0 "$pid" 2> /dev/null; then
    fail "corvanth did not end on SIGTERM within 30 s (a stop notice?)"
    kill -KILL "$pid" 2> /dev/null || true
fi
code=0
wait "$pid" || code=$?
check "corvanth ended cleanly (status 0)" test "$code" = 0
check "the copy holds the installed sample's files" \
    diff <(cd "$prefix/share/corvanth/sample" && find . | sort) <(cd "$copy" && find . | sort)
check "no stop notice and no error was recorded" test ! -e "$copy/CORVANTH.ERR"
check "corvanth-kb verify finds the copy sound after the run" \
    "$prefix/bin/corvanth-kb" verify "$copy" > /dev/null
if [ "$failures" -gt 0 ]; then
    [ -s "$work/run.log" ] && { echo "corvanth's output:"; cat "$work/run.log"; } >&2
    [ -e "$copy/CORVANTH.ERR" ] && cat "$copy/CORVANTH.ERR" >&2
    exit 1
fi
echo "check-installed: $prefix: all checks passed"
