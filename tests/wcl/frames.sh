#!/bin/bash
# What each kind of window asks the window manager for, under Xvfb with openbox: the Motif
# hints (flags, functions, decorations) on each native window that build/tests/wcl/wcl_frames
# shows. Usage: tests/wcl/frames.sh PROGRAM. Exits 77 (skipped) without Xvfb, openbox or xprop.
set -u
program=$1
for tool in xvfb-run openbox xprop; do
    command -v "$tool" > /dev/null || { echo "frames: $tool is missing, skipped"; exit 77; }
done
if [ -z "${FRAMES_UNDER_X:-}" ]; then
    FRAMES_UNDER_X=1 exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi

openbox > /dev/null 2>&1 &
wm=$!
work=$(mktemp -d)
trap 'kill $wm 2> /dev/null; rm -rf "$work"' EXIT
sleep 1
mkfifo "$work/in"
QT_QPA_PLATFORM=xcb "$program" < "$work/in" > "$work/ids" 2> "$work/err" &
shown=$!
exec 3> "$work/in"
for _ in $(seq 100); do
    [ "$(wc -l < "$work/ids")" -ge 5 ] && break
    sleep 0.1
done
sleep 0.5

# Motif hint bits: flags 1 functions, 2 decorations; functions 8 minimise, 16 maximise,
# 32 close; decorations 8 title, 16 menu, 32 minimise, 64 maximise.
failures=0
check() {
    local name=$1 want=$2
    local id
    id=$(awk -v n="$name" '$1 == n { print $2 }' "$work/ids")
    local hints
    hints=$(xprop -id "$id" _MOTIF_WM_HINTS 2> /dev/null | sed -n 's/.*= //p' | tr -d ' ')
    IFS=, read -r flags functions decorations _ <<< "$hints"
    local f=$((flags)) fn=$((functions)) d=$((decorations))
    local titled=1 boxes=""
    # Without the decorations flag the window manager draws its full frame.
    if ((f & 2)) && ! ((d & 8)); then titled=0; fi
    if ((f & 1)); then
        ((fn & 32)) && boxes+=c
        ((fn & 8)) && boxes+=n
        ((fn & 16)) && boxes+=x
    else
        boxes=cnx
    fi
    if ((f & 2)); then
        ((d & 32)) || boxes=${boxes//n/}
        ((d & 64)) || boxes=${boxes//x/}
    fi
    local got
    if ((titled)); then got="title:$boxes"; else got="no title bar"; fi
    if [ "$got" = "$want" ]; then
        echo "ok   $name: $got ($hints)"
    else
        echo "FAIL $name: asks for $got, should ask for $want ($hints)"
        failures=$((failures + 1))
    fi
}
# An empty caption leaves the title bar without text, not with the program's name.
empty=$(awk '$1 == "bare-empty" { print $2 }' "$work/ids")
title=$(xprop -id "$empty" _NET_WM_NAME 2> /dev/null | sed -n 's/.*= //p')
if [ "$title" = '" "' ]; then
    echo "ok   bare-empty: title $title"
else
    echo "FAIL bare-empty: title $title, should be blank"
    failures=$((failures + 1))
fi
check dialog "title:c"
check form "title:cnx"
check bare-caption "title:"
check bare-empty "title:"
check no-caption-bar "no title bar"
exec 3>&-
wait $shown
[ "$failures" = 0 ]
