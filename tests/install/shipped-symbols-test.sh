#!/usr/bin/env bash
# The program that ships and the table engine it links hold no fault-injecting file layer and no
# switch that breaks the engine on purpose: those are built only into the library of the tests
# that plant faults, which must hold them (else the names looked for here would be stale).
# Usage: shipped-symbols-test.sh PROGRAM ENGINE_LIBRARY TESTING_LIBRARY
set -euo pipefail
program=$1
engine=$2
testing=$3
planted='FaultyFileIO|TestSwitches|testSwitches|skipIndexPageSync|undoLeavesNewRecords|skipJournalSync|skipCutAppendRepairSync'

symbols() {
    local list
    list=$(nm -C "$1" 2>/dev/null) || { echo "nm could not read $1" >&2; exit 1; }
    # A stripped file would pass for want of names: it must name the table engine's own class.
    grep -q 'corvanth::table::Table::open' <<<"$list" ||
        { echo "$1 holds no symbol of the table engine" >&2; exit 1; }
    printf '%s\n' "$list"
}

failed=0
for file in "$program" "$engine"; do
    list=$(symbols "$file")
    found=$(grep -E "$planted" <<<"$list" || true)
    if [ -n "$found" ]; then
        echo "$file holds test code:" >&2
        head -n 20 <<<"$found" >&2
        failed=1
    fi
done
list=$(symbols "$testing")
if ! grep -q 'FaultyFileIO' <<<"$list" || ! grep -q 'testSwitches' <<<"$list"; then
    echo "$testing holds no fault layer or test switch: the names looked for are out of date" >&2
    failed=1
fi
exit $failed
