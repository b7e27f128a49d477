#!/usr/bin/env bash
# Starts the real Windows installer under Wine on the current X display:
# its one window is titled "QUIBOR Installer", its client area is 600 x 480
# and cannot be resized, and the window manager's close message ends it.
# Wine's settings (prefix, home, debug channels) come from the environment.
set -euo pipefail

installer=$1
xtool=$2
screenshots=$3

source "$(dirname "$0")/windowChecks.sh"
requireDisplay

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

expectFixedSize "$window"

mkdir -p "$screenshots"
sleep 1
import -window "$window" "$screenshots/wine-window.png" || fail "no screenshot"

"$xtool" close "$window"
expectEnd "$pid" 20 "after the close message"
pid=
echo "window check passed"
