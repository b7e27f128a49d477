#!/usr/bin/env bash
# Runs one registered GoogleTest program (the command after this script, Wine
# and its arguments) and tells CTest how it went by the way it ends: with
# the program's status on failure, by a segmentation fault when the program
# crashed, with 77 (a skip) when it passed but a case was skipped, and with
# 1 when no case ran at all or the program ended before its cases did. The
# names come from the source text, not from the program: a renamed or
# removed test matches no case, and GoogleTest calls that a success. With QUIBOR_WINE_CASES set, more cases than that fail
# too: the test's time limit was counted for that many.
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

# A crash reaches CTest as one, as a native test's does: the exit status of a
# crashed Windows program is only a number, but Wine reports every crash.
if grep -q '^wine: Unhandled ' "$output"; then
    rm -f "$output"
    trap - EXIT
    ulimit -c 0
    kill -SEGV $$
fi
if [[ $status -ne 0 ]]; then
    exit "$status"
fi
cases=$(grep -c '^\[ RUN      \] ' "$output")
if [[ -n ${QUIBOR_WINE_CASES:-} && $cases -gt $QUIBOR_WINE_CASES ]]; then
    echo "QuiborWineTest.sh: $cases cases ran, but cmake/QuiborWineTests.cmake counts $QUIBOR_WINE_CASES in its time limit" >&2
    exit 1
fi
if ! grep -q -e '^\[       OK \] ' -e '^\[  SKIPPED \] ' "$output"; then
    echo "QuiborWineTest.sh: the filter matched no test of the program" >&2
    exit 1
fi
# A program that ends with status 0 part-way through its cases (an exit in
# the code under test) has not run them: GoogleTest's closing line must count
# every case begun, and each must have ended as passed or skipped.
ran=$(sed -n 's/^\[==========\] \([0-9]*\) tests\{0,1\} from .* ran\..*/\1/p' "$output" | tail -n 1)
ended=$(grep -c -E '^\[ +(OK|SKIPPED) +\] .* \([0-9]+ ms\)'$'\r''?$' "$output")
if [[ -z $ran || $ran -ne $cases || $ended -ne $cases ]]; then
    echo "QuiborWineTest.sh: the program began $cases cases, ended ${ended}, and its closing line counts ${ran:-none}" >&2
    exit 1
fi
if grep -q '^\[  SKIPPED \]' "$output"; then
    exit 77
fi
exit 0
