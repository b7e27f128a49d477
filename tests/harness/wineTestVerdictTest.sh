#!/usr/bin/env bash
# cmake/QuiborWineTest.sh judges a Windows test program by what it printed and
# how it ended. Each row stands in for the program with a few lines of
# GoogleTest's output and a status, and checks the verdict.
set -uo pipefail
wrapper=$1

# Prints the lines given (\n between them) and ends with the status.
program() {
    printf '%b\n' "$2"
    exit "$1"
}
export -f program

begun='[ RUN      ] Suite.First'
passed='[       OK ] Suite.First (3 ms)'
skipped='[  SKIPPED ] Suite.First (0 ms)'
closing='[==========] 1 test from 1 test suite ran. (3 ms total)'
begunTwo='[ RUN      ] Suite.First\n[       OK ] Suite.First (3 ms)\n[ RUN      ] Suite.Second'

status=0
check() {
    local name=$1 expected=$2 code=$3 lines=$4
    bash "$wrapper" bash -c 'program "$0" "$1"' "$code" "$lines" >/dev/null 2>&1
    local got=$?
    if [[ $got -ne $expected ]]; then
        echo "FAILED: $name: the verdict was $got, not $expected" >&2
        status=1
    else
        echo "ok: $name"
    fi
}

check "every case passed" 0 0 "$begun\n$passed\n$closing\n[  PASSED  ] 1 test."
check "a case skipped" 77 0 "$begun\n$skipped\n$closing\n[  PASSED  ] 0 tests.\n[  SKIPPED ] 1 test, listed below:"
check "a case failed" 1 1 "$begun\n[  FAILED  ] Suite.First (3 ms)\n$closing"
check "lines ended as a Windows program ends them" 0 0 "$begun\r\n$passed\r\n$closing\r\n[  PASSED  ] 1 test.\r"
check "no case ran" 1 0 "[==========] 0 tests from 0 test suites ran. (0 ms total)"
check "ended with 0 part-way through its second case" 1 0 "$begunTwo"
check "ended with 0 after its cases, before the closing line" 1 0 "$begun\n$passed"
check "a closing line that counts fewer cases than began" 1 0 "$begunTwo\n[       OK ] Suite.Second (1 ms)\n$closing"
exit $status
