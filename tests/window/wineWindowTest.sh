#!/usr/bin/env bash
# Starts the real Windows installer under Wine on the current X display:
# its window appears within a few seconds, its one window is titled
# "QUIBOR Installer", its client area is 600 x 480 and cannot be resized,
# and the window manager's close message ends it.
# Wine's settings (prefix, home, debug channels) come from the environment.
set -euo pipefail

installer=$1
xtool=$2
screenshots=$3

source "$(dirname "$0")/windowChecks.sh"
requireDisplay

pid=
trap stopInstaller EXIT

# A Wine session without its RpcSs service stalls every program for about
# ten seconds before its window shows; a healthy one takes one or two.
startLimit=8
begun=$SECONDS
start wine "$installer"
((SECONDS - begun <= startLimit)) || fail "the window took $((SECONDS - begun)) s to show its first page"
shoot "$window" licence

count=$("$xtool" count "$title" "$pid")
[[ "$count" == 1 ]] || fail "expected one window, found $count"

expectFixedSize "$window"

"$xtool" close "$window"
expectEnd "after the close message"
echo "window check passed"
