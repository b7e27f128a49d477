#!/usr/bin/env bash
# Starts the real Windows installer under Wine on the current X display:
# its one window is titled "QUIBOR Installer", its client area is 600 x 480
# and cannot be resized, and the window manager's close message ends it.
# Wine's settings (prefix, home, debug channels) come from the environment.
set -euo pipefail

installer=$1
xtool=$2
screenshots=$3

fail() { echo "FAIL: $*" >&2; exit 1; }

[[ -n "${DISPLAY:-}" ]] || fail "no X display; run through scripts/test"

pid=
cleanup() { [[ -n "$pid" ]] && kill "$pid" 2>/dev/null || true; }
trap cleanup EXIT

wine "$installer" &
pid=$!

# Wine creates and destroys helper windows while it starts; a search that
# meets one of them as it goes fails, so the search is simply repeated.
findWindows() { xdotool search --onlyvisible --name '^QUIBOR Installer$' 2>/dev/null || true; }

window=
for _ in $(seq 1 450); do
    window=$(findWindows | head -n 1)
    [[ -n "$window" ]] && break
    kill -0 "$pid" 2>/dev/null || fail "the installer ended before showing its window"
    sleep 0.2
done
[[ -n "$window" ]] || fail "no window titled \"QUIBOR Installer\" appeared"

count=$(findWindows | wc -l)
[[ "$count" == 1 ]] || fail "expected one window, found $count"

info=$(xwininfo -id "$window")
grep -q '^ *Width: 600$' <<<"$info" || fail "client width is not 600: $info"
grep -q '^ *Height: 480$' <<<"$info" || fail "client height is not 480: $info"

hints=$(xprop -id "$window" WM_NORMAL_HINTS)
grep -q 'program specified minimum size: 600 by 480' <<<"$hints" || fail "minimum size hint: $hints"
grep -q 'program specified maximum size: 600 by 480' <<<"$hints" || fail "maximum size hint: $hints"

mkdir -p "$screenshots"
sleep 1
import -window "$window" "$screenshots/wine-window.png" || fail "no screenshot"

"$xtool" close "$window"

for _ in $(seq 1 200); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done

if kill -0 "$pid" 2>/dev/null; then
    fail "the process did not end after the close message"
fi

wait "$pid" || fail "the process ended with status $?"
pid=
echo "window check passed"
