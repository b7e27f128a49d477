#!/usr/bin/env bash
# Runs one registered GoogleTest program (the command after this script, Wine
# and its arguments) and tells CTest how it went by its exit status alone:
# its own on failure, 77 (a skip) when it passed but a case was skipped.
#
# CTest's SKIP_REGULAR_EXPRESSION would not do: a TEST_P is one CTest test
# for all its cases here, and a match marks the test skipped whatever its
# status, so a case that failed beside one that was skipped would pass
# unseen.
set -uo pipefail

output=$(mktemp)
trap 'rm -f "$output"' EXIT

"$@" 2>&1 | tee "$output"
status=${PIPESTATUS[0]}

if [[ $status -eq 0 ]] && grep -q '^\[  SKIPPED \]' "$output"; then
    exit 77
fi
exit "$status"
