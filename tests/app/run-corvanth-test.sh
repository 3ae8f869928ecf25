#!/usr/bin/env bash
# scripts/run-corvanth, the thin wrapper that installs what is missing, builds and starts the
# built program: it builds in the repository's build/ from wherever it is called, then starts
# the program with the arguments it was given, unchanged, in the folder it was called in (so a
# relative FOLDER names what the caller meant), and ends with the program's status. What the
# program does with its arguments is tested with the program (tests/install). The set-up, the
# build and the program are stand-ins that record how they were called.
# Usage: run-corvanth-test.sh SOURCE_DIR
set -euo pipefail
source=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

repo=$work/repo
mkdir -p "$repo/scripts" "$repo/build/src/program" "$work/bin" "$work/caller/my kb"
cp "$source/scripts/run-corvanth" "$repo/scripts/"
printf '#!/bin/sh\necho install-deps >> "$CALLS"\n' > "$repo/scripts/install-deps"
printf '#!/bin/sh\necho "cmake $*" >> "$CALLS"\n' > "$work/bin/cmake"
cat > "$repo/build/src/program/corvanth" <<'PROGRAM'
#!/bin/sh
echo corvanth >> "$CALLS"
pwd > "$RAN_IN"
: > "$ARGS"
for a in "$@"; do printf '%s\n' "$a" >> "$ARGS"; done
exit "${STATUS:-0}"
PROGRAM
chmod +x "$repo/scripts/install-deps" "$work/bin/cmake" "$repo/build/src/program/corvanth"

export PATH="$work/bin:$PATH" CALLS="$work/calls" RAN_IN="$work/ran-in" ARGS="$work/args"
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

# Each case: the arguments, one a line, as the program is to get them; the status it ends with.
cases=("" "--fresh" "my kb" "--bogus" "my kb
my kb")
for args in "${cases[@]}"; do
    for status in 0 2; do
        rm -f "$CALLS"
        mapfile -t argv <<< "$args"
        [ -z "$args" ] && argv=()
        code=0
        (cd "$work/caller" && STATUS=$status "$run" "${argv[@]}") || code=$?
        what="run-corvanth ${argv[*]} (the program ends with $status)"
        expect "$what: the status is the program's" test "$code" = "$status"
        expect "$what: the program gets the arguments unchanged" \
            test "$(cat "$ARGS")" = "$args"
        expect "$what: the program runs in the caller's folder" \
            test "$(cat "$RAN_IN")" = "$work/caller"
        expect "$what: set-up, then the build in the repository's build/, then the program" \
            test "$(cat "$CALLS")" = "install-deps
cmake -S $repo -B $repo/build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build $repo/build
corvanth"
    done
done

if [ "$failures" -gt 0 ]; then
    exit 1
fi
echo "run-corvanth: all checks passed"
