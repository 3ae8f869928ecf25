#!/usr/bin/env bash
# scripts/run-corvanth and its knowledge-base folder: the sample is copied at the first start
# only, kept with what the program wrote into it at the next start, and replaced by --fresh; a
# folder of one's own is used as it is. The set-up, the build and the program are stand-ins:
# the program records the folder it ran in and adds a line to its history.
# Usage: run-corvanth-test.sh SOURCE_DIR
set -euo pipefail
source=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

repo=$work/repo
mkdir -p "$repo/scripts" "$repo/build/kb/sample" "$repo/build/src/program" "$work/bin"
cp "$source/scripts/run-corvanth" "$repo/scripts/"
printf '#!/bin/sh\nexit 0\n' > "$repo/scripts/install-deps"
printf '#!/bin/sh\nexit 0\n' > "$work/bin/cmake"
cat > "$repo/build/src/program/corvanth" <<'PROGRAM'
#!/bin/sh
pwd > "$RAN_IN"
echo "probe" >> HISTORY.DBF
PROGRAM
chmod +x "$repo/scripts/install-deps" "$work/bin/cmake" "$repo/build/src/program/corvanth"
echo "sample settings" > "$repo/build/kb/sample/DRUME.DBT"

export PATH="$work/bin:$PATH" XDG_DATA_HOME="$work/data" RAN_IN="$work/ran-in"
kb=$work/data/corvanth/sample
run=$repo/scripts/run-corvanth
failures=0
expect() { # expect DESCRIPTION COMMAND...
    local what=$1
    shift
    if ! "$@"; then
        echo "FAILED: $what" >&2
        failures=$((failures + 1))
    fi
}
history_lines() { if [ -f "$kb/HISTORY.DBF" ]; then wc -l < "$kb/HISTORY.DBF"; else echo 0; fi; }

"$run"
expect "the first start runs in the default folder" test "$(cat "$work/ran-in")" = "$kb"
expect "the first start copies the sample" test -f "$kb/DRUME.DBT"
expect "the program wrote its history" test "$(history_lines)" = 1

echo "changed settings" > "$kb/DRUME.DBT"
"$run"
expect "the next start keeps the history" test "$(history_lines)" = 2
expect "the next start keeps the settings" test "$(cat "$kb/DRUME.DBT")" = "changed settings"

"$run" --fresh
expect "--fresh starts over from the sample" test "$(history_lines)" = 1
expect "--fresh brings the sample's settings back" test "$(cat "$kb/DRUME.DBT")" = "sample settings"
expect "no copy is left beside the folder" test -z "$(find "$(dirname "$kb")" -maxdepth 1 -name '.sample.*')"

own=$work/own
mkdir "$own"
echo "mine" > "$own/DRUME.DBT"
"$run" "$own"
expect "a folder of one's own is where it runs" test "$(cat "$work/ran-in")" = "$own"
expect "a folder of one's own keeps its tables" test "$(cat "$own/DRUME.DBT")" = "mine"

for bad in "--fresh $own" "--bogus" "$work/no-such-folder" "$own $own"; do
    code=0
    # shellcheck disable=SC2086
    "$run" $bad 2> /dev/null || code=$?
    expect "\"$bad\" is refused as a usage error" test "$code" = 2
done
expect "a refused start leaves the default folder alone" test "$(history_lines)" = 1

if [ "$failures" -gt 0 ]; then
    exit 1
fi
echo "run-corvanth: all checks passed"
