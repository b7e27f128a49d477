#!/usr/bin/env bash
# Drives the real installer through its wizard in a real window, as a person
# would, in a fresh sandbox whose folder names hold an apostrophe, spaces and
# non-ASCII letters; then checks what landed on disk.
set -euo pipefail

installer=$1
screenshots=$2

source "$(dirname "$0")/windowChecks.sh"
requireDisplay

work=$(mktemp -d)
pid=
cleanup() { [[ -n "$pid" ]] && kill "$pid" 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT
mkdir -p "$screenshots"

# Window coordinates of the wizard's controls.
next=(448 462)
cancel=(552 462)
chooser=(549 275)
# The chooser's file name box and its Open button.
chooserFileBox=(308 437)
chooserOpen=(544 476)

sandbox() {
    export QUIBOR_WINDOWS_ROOT="$1/Jörg's Windows" HOME="$1/home dir"
    mkdir -p "$HOME"
    maxFolder="$QUIBOR_WINDOWS_ROOT/Documents/Ableton/User Library/Presets/MIDI Effects/Max MIDI Effect"
    vst3Folder="$QUIBOR_WINDOWS_ROOT/Program Files/Common Files/VST3"
    dataRoot="$QUIBOR_WINDOWS_ROOT/AppData/Roaming/Tessarove/Quibor"
}

# A visible window of our process with the given title, other than the one
# named by the second argument; waits up to 30 seconds for it.
waitForWindow() {
    local title=$1 other=${2:-none}
    for _ in $(seq 1 300); do
        local found
        found=$(xdotool search --onlyvisible --pid "$pid" --name "^$title\$" 2>/dev/null | grep -v "^$other\$" | head -n 1 || true)
        if [[ -n "$found" ]]; then
            echo "$found"
            return 0
        fi
        sleep 0.1
    done
    return 1
}

start() {
    "$installer" &
    pid=$!
    window=$(waitForWindow "QUIBOR Installer") || fail "the wizard's window did not appear"
    sleep 0.5
}

clickAt() {
    local target=$1 x=$2 y=$3
    xdotool mousemove --window "$target" "$x" "$y" click 1
    sleep 0.5
}

shoot() {
    import -window "$window" "$screenshots/$1.png" || fail "no screenshot $1"
}

expectWizardEnd() {
    expectEnd "$pid" 10 "$1"
    pid=
}

expectRunning() {
    sleep 0.5
    kill -0 "$pid" 2>/dev/null || fail "$1: the process ended"
}

setting() {
    sqlite3 "$dataRoot/data/quibor.db" "SELECT Value FROM Settings WHERE Name = '$1';"
}

expectInstalled() {
    local device=$1
    [[ $(stat -c %s "$device/=(Quibor)=.amxd") == 233854 ]] || fail "device missing or of the wrong size"
    [[ $(stat -c %s "$vst3Folder/Quibor.vst3") == 6379520 ]] || fail "plug-in missing or of the wrong size"
    [[ $(stat -c %s "$dataRoot/help/Quibor_User_Manual_en.pdf") == 475816 ]] || fail "manual missing or of the wrong size"
    for folder in log asset data theme help data/backup download; do
        [[ -d "$dataRoot/$folder" ]] || fail "data folder $folder missing"
    done
    [[ $(sqlite3 "$dataRoot/data/quibor.db" 'pragma integrity_check;') == ok ]] || fail "database damaged"
    [[ $(setting install_path_plugin) == "$vst3Folder" ]] || fail "install_path_plugin is '$(setting install_path_plugin)'"
    [[ $(setting install_path_max) == "$device" ]] || fail "install_path_max is '$(setting install_path_max)'"
    [[ -f "$dataRoot/data/backup/Quibor_1.bak" ]] || fail "first backup missing"
    [[ $(cat "$dataRoot/data/last_backup_no.val") == 1 ]] || fail "backup number is not 1"
}

echo "happy path"
sandbox "$work/happy"
mkdir -p "$maxFolder"
start
shoot licence
clickAt "$window" "${next[@]}"
shoot options
clickAt "$window" "${next[@]}"
shoot finish
expectInstalled "$maxFolder"
clickAt "$window" "${cancel[@]}"
expectWizardEnd "Finish"

echo "choosing the Max folder"
sandbox "$work/chooser"
start
clickAt "$window" "${next[@]}"
clickAt "$window" "${next[@]}"
[[ -e "$vst3Folder/Quibor.vst3" ]] && fail "Install ran with a missing Max folder"
shoot options-invalid
chosen="$work/chooser/Live Sets/Jörg's Max Effects"
mkdir -p "$chosen"
clickAt "$window" "${chooser[@]}"
dialog=$(waitForWindow "Max Midi Effect Folder") \
    || fail "the folder chooser did not appear"
sleep 0.5
clickAt "$dialog" "${chooserFileBox[@]}"
xdotool type --delay 20 "$chosen"
import -window "$dialog" "$screenshots/chooser.png" || true
clickAt "$dialog" "${chooserOpen[@]}"
sleep 1
shoot options-chosen
clickAt "$window" "${next[@]}"
expectInstalled "$chosen"
clickAt "$window" "${cancel[@]}"
expectWizardEnd "Finish after choosing"

echo "cancelling"
sandbox "$work/cancel"
# JUCE may replace the question's window while it comes up, so a key sent to
# the one found first can meet a window that is gone; it is then sent again.
answerQuestion() {
    local key=$1 question
    for _ in $(seq 1 20); do
        question=$(waitForWindow "QUIBOR Installer" "$window") || fail "no question before cancelling"
        sleep 0.3
        import -window "$question" "$screenshots/question.png" 2>/dev/null || true
        xdotool key --window "$question" "$key" 2>/dev/null && return 0
    done
    fail "the question could not be answered with $key"
}

start
clickAt "$window" "${cancel[@]}"
answerQuestion Escape
expectRunning "Cancel, No"
clickAt "$window" "${cancel[@]}"
answerQuestion Return
expectWizardEnd "Cancel, Yes"

echo "wizard checks passed"
