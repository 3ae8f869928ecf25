#!/bin/sh
# A picture of a probe workspace on a copy of the sample knowledge base, under Xvfb.
# Usage: tests/views/screenshot.sh [build dir] [output.png]
set -e
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../../build}
out=${2:-$build/probe-workspace.png}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -R "$build/kb/sample/." "$work/"
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1024x768x24" \
    "$build/tests/views/viewswin_screenshot" "$work" "$out"
