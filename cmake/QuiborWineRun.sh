#!/usr/bin/env bash
# Runs a Windows program under Wine for CTest.
#
# Now and then Wine's loader dies before the program starts, silently and
# with a failure status; only such a start, with no output at all, is tried
# again. The program's own output and exit status pass through unchanged.
set -uo pipefail

output=$(mktemp)
trap 'rm -f "$output"' EXIT

status=1
for _ in 1 2 3; do
    wine "$@" >"$output" 2>&1
    status=$?
    if [[ $status -eq 0 || -s "$output" ]]; then
        cat "$output"
        exit "$status"
    fi
    echo "Wine ended with status $status before the program wrote anything; starting it again" >&2
done
exit "$status"
