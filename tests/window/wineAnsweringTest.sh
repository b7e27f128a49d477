#!/usr/bin/env bash
# The real Windows executable under Wine keeps answering other programs
# through every wait of an installation, as Windows' hang check asks it to:
# while a hold on the plug-in is waited out, both one that ends within the
# wait (finish in green) and one that outlasts it (finish in red), and while
# another installer keeps its turn for a while (finish in green once it lets
# go). A Windows program calls the window all along, as the system and other
# programs do; no call may time out and the window is never reported hung.
# Wine's settings (prefix, home, debug channels) come from the environment.
set -euo pipefail

installer=$1
xtool=$2
screenshots=$3
# Calls the window again and again; tests/tools/AnswerProbe.c.
prober=$4
# A Windows program that holds a file as a DAW does, or keeps the installer's turn.
helper=$5
# A real library, put where the plug-in goes, that the helper holds.
image=$6

source "$(dirname "$0")/windowChecks.sh"
requireDisplay

source "$(dirname "$0")/winePrefixFolders.sh"

plugIn='C:\Program Files\Common Files\VST3\Quibor.vst3'

# How long the other installer keeps its turn: a third of the 30 seconds
# the wizard waits for it, and far beyond the hang check's second.
turnHeldSeconds=10

installEarlierCopies() {
    removeProductFolders
    mkdir -p "$maxFolder" "$vst3Folder"
    cp "$image" "$vst3Folder/Quibor.vst3"
}

pid=
helperPid=
proberPid=
work=$(mktemp -d)
cleanUp() {
    stopInstaller
    for other in "$helperPid" "$proberPid"; do
        [[ -z $other ]] || kill "$other" 2>/dev/null || true
    done
    removeProductFolders
    rm -rf "$work"
}
trap cleanUp EXIT

windowsPath() { winepath -w "$1"; }

# Waits until the file exists while the process lives.
awaitFile() {
    local file=$1 process=$2 what=$3 deadline=$((SECONDS + stateTimeout))
    until [[ -e $file ]]; do
        ((SECONDS < deadline)) && kill -0 "$process" 2>/dev/null || fail "$what"
        sleep 0.1
    done
}

# Starts the helper with the arguments; it writes the ready file once it
# holds what it holds, and lets go once the go file appears.
startHelper() {
    rm -f "$work/ready" "$work/go"
    wine "$helper" "$@" </dev/null >"$work/helper.out" 2>&1 &
    helperPid=$!
    awaitFile "$work/ready" "$helperPid" "the helper never held what it holds ($*)"
}

holdPlugIn() {
    local way=$1 milliseconds=$2
    rm -f "$work/released"
    startHelper hold "$plugIn" "$way" "$(windowsPath "$work/ready")" "$(windowsPath "$work/go")" "$milliseconds" \
        "$(windowsPath "$work/released")"
}

# Starts calling the window and waits until the first call was answered.
startProbing() {
    rm -f "$work/calling" "$work/stop" "$work/probe.out"
    wine "$prober" "$title" "$(windowsPath "$work/calling")" "$(windowsPath "$work/stop")" </dev/null >"$work/probe.out" 2>&1 &
    proberPid=$!
    awaitFile "$work/calling" "$proberPid" "the prober never called the window"
}

# Ends the probing and checks what the window answered all along.
expectAnsweredThroughout() {
    local what=$1 deadline=$((SECONDS + stateTimeout)) report
    touch "$work/stop"
    while kill -0 "$proberPid" 2>/dev/null && ((SECONDS < deadline)); do
        sleep 0.1
    done
    wait "$proberPid" || fail "$what: the prober failed: $(cat "$work/probe.out")"
    proberPid=
    report=$(grep -a '^calls=' "$work/probe.out" | tr -d '\r') || fail "$what: the prober reported nothing"
    echo "  $what: $report"
    [[ $report =~ calls=([0-9]+)\ slowest=([0-9]+)\ timeouts=([0-9]+)\ hung=([0-9]+) ]] || fail "$what: unreadable report: $report"
    ((BASH_REMATCH[1] > 0)) || fail "$what: the window was never called"
    ((BASH_REMATCH[3] == 0)) || fail "$what: ${BASH_REMATCH[3]} calls to the window timed out (slowest ${BASH_REMATCH[2]} ms): $(cat "$work/probe.out")"
    ((BASH_REMATCH[4] == 0)) || fail "$what: the window was reported hung ${BASH_REMATCH[4]} times"
}

expectHelperEnd() {
    local what=$1 deadline=$((SECONDS + stateTimeout))
    while kill -0 "$helperPid" 2>/dev/null && ((SECONDS < deadline)); do
        sleep 0.1
    done
    wait "$helperPid" || fail "$what: the helper ended with status $?: $(cat "$work/helper.out")"
    helperPid=
}

# Up to the Install button, with the window called all along.
startInstallingWhileProbed() {
    start wine "$installer"
    press next
    expectState options
    startProbing
    press next
}

echo "a hold on the plug-in that ends within the wait"
installEarlierCopies
holdPlugIn open 1400
startInstallingWhileProbed
touch "$work/go"
# Watched until the holder lets go: what the run does afterwards is its
# work, not a wait.
expectHelperEnd "a passing hold"
expectAnsweredThroughout "a passing hold"
expectState finish-success passing-hold
# Wine does not implement the block that holds back a shutdown meanwhile
# (ShutdownBlockReasonCreate); the log tells that it was tried on the window.
grep -q "A shutdown is not held back while the files are written" "$roaming/Tessarove/Quibor/log/quibor.log" \
    || fail "the log tells nothing of the shutdown block"
press cancel
expectEnd "Finish after a passing hold"

echo "a hold on the plug-in that outlasts the wait"
installEarlierCopies
touch "$work/go"
holdPlugIn loaded 600000
startInstallingWhileProbed
expectState finish-failure lasting-hold
expectAnsweredThroughout "a lasting hold"
press cancel
answerQuestion yes
expectEnd "Cancel after a lasting hold" 1
kill "$helperPid"
wait "$helperPid" 2>/dev/null || true
helperPid=

echo "another installer keeps its turn"
removeProductFolders
mkdir -p "$maxFolder"
startHelper pause "after the up-front checks" "$(windowsPath "$work/ready")" "$(windowsPath "$work/go")"
startInstallingWhileProbed
# How long the other installer holds on is the case itself, not a wait for
# a state; the window is watched for as long as it is kept waiting.
sleep "$turnHeldSeconds"
expectAnsweredThroughout "another installer's turn"
touch "$work/go"
expectState finish-success after-the-turn
expectHelperEnd "another installer's turn"
press cancel
expectEnd "Finish after another installer's turn"

echo "the window answered through every wait"
