#!/bin/sh
# Renders the window class library's sample window under Xvfb and saves a PNG.
# Usage: tests/wcl/screenshot.sh [build dir] [output.png]
set -e
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../../build}
out=${2:-$build/wcl-sample.png}
WCL_TEST_DATA=$here/data QT_QPA_PLATFORM=xcb \
    xvfb-run -a -s "-screen 0 1024x768x24" "$build/tests/wcl/wcl_screenshot" "$out"
