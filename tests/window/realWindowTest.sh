#!/usr/bin/env bash
# Starts the real installer in a fresh sandbox on the current X display and
# checks its window: title, fixed 600 x 480 client area, no maximise or
# resize, and that the window manager's close message ends the process.
set -euo pipefail

installer=$1
xtool=$2
screenshots=$3

source "$(dirname "$0")/windowChecks.sh"
requireDisplay

sandbox=$(mktemp -d)
pid=
trap 'stopInstaller; rm -rf "$sandbox"' EXIT

export QUIBOR_WINDOWS_ROOT="$sandbox/windows" HOME="$sandbox/home"
mkdir -p "$HOME"

start "$installer"
shoot "$window" licence

count=$("$xtool" count "$title" "$pid")
[[ "$count" == 1 ]] || fail "expected one window, found $count"

expectFixedSize "$window"

actions=$(xprop -id "$window" _NET_WM_ALLOWED_ACTIONS)
grep -q '_NET_WM_ACTION_CLOSE' <<<"$actions" || fail "close is not allowed: $actions"
if grep -q -e '_NET_WM_ACTION_FULLSCREEN' -e '_NET_WM_ACTION_RESIZE' <<<"$actions"; then
    fail "maximise or resize allowed: $actions"
fi

# The second of the Motif hints' numbers holds the window functions; 0x10 is maximise.
motifFunctions=$(xprop -id "$window" _MOTIF_WM_HINTS | awk -F' = ' 'NF == 2 { split ($2, numbers, ", "); print numbers[2] }')
[[ -n "$motifFunctions" ]] || fail "no Motif hints"
(( (motifFunctions & 0x10) == 0 )) || fail "Motif hints offer maximise: $motifFunctions"

"$xtool" close "$window"
expectEnd "after the close message"
echo "window check passed"
