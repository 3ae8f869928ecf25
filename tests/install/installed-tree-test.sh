#!/usr/bin/env bash
# The install rules into a folder of its own, checked as packaging/check-installed.sh checks an
# installed Corvanth. Usage: installed-tree-test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$2" --prefix "$prefix" > "$prefix.log" || { cat "$prefix.log" >&2; exit 1; }
rm -f "$prefix.log"
bash "$1/packaging/check-installed.sh" "$prefix" "$1" "$2"
