# Checks shared by the real-window tests; sourced, not run.

fail() { echo "FAIL: $*" >&2; exit 1; }

requireDisplay() {
    [[ -n "${DISPLAY:-}" ]] || fail "no X display; run through scripts/test"
}

# The window's client area is 600 x 480 and the window manager is told it
# can be neither smaller nor larger.
expectFixedSize() {
    local window=$1 info hints
    info=$(xwininfo -id "$window")
    grep -q '^ *Width: 600$' <<<"$info" || fail "client width is not 600: $info"
    grep -q '^ *Height: 480$' <<<"$info" || fail "client height is not 480: $info"

    hints=$(xprop -id "$window" WM_NORMAL_HINTS)
    grep -q 'program specified minimum size: 600 by 480' <<<"$hints" || fail "minimum size hint: $hints"
    grep -q 'program specified maximum size: 600 by 480' <<<"$hints" || fail "maximum size hint: $hints"
}

# Waits up to the given seconds for the process to end, and expects status 0.
expectEnd() {
    local pid=$1 seconds=$2 what=$3
    for _ in $(seq 1 $((seconds * 10))); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$pid" 2>/dev/null && fail "$what: the process did not end"
    wait "$pid" || fail "$what: the process ended with status $?"
}
