#!/usr/bin/env bash
# Drives the real installer through its wizard in a real window, as a person
# would, in a fresh sandbox whose folder names hold an apostrophe, spaces and
# non-ASCII letters; then checks what landed on disk.
set -euo pipefail

installer=$1
xtool=$2
screenshots=$3
# The version the installer was built as, which it records once installed.
version=$4

source "$(dirname "$0")/windowChecks.sh"
requireDisplay

# The chooser step types an "ö"; it must be on a key before any program starts.
"$xtool" keysyms odiaeresis || fail "no key could be given the letter ö"

work=$(mktemp -d)
pid=
trap 'stopInstaller; rm -rf "$work"' EXIT

# JUCE's own alert window: its question mark is drawn in this colour, and
# Return and Escape are its Yes and No.
questionDrawn="16646B@0,0,100,100"
questionYes=Return
questionNo=Escape

sandbox() {
    export QUIBOR_WINDOWS_ROOT="$1/Jörg's Windows" HOME="$1/home dir"
    mkdir -p "$HOME"
    maxFolder="$QUIBOR_WINDOWS_ROOT/Documents/Ableton/User Library/Presets/MIDI Effects/Max MIDI Effect"
    vst3Folder="$QUIBOR_WINDOWS_ROOT/Program Files/Common Files/VST3"
    dataRoot="$QUIBOR_WINDOWS_ROOT/AppData/Roaming/Tessarove/Quibor"
}

setting() {
    sqlite3 "$dataRoot/data/quibor.db" "SELECT Value FROM Settings WHERE Name = '$1';"
}

# The finish page is shown once the whole run is over, database stage included.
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
    [[ $(cat "$dataRoot/installed_version.val") == "$version" ]] || fail "the installed version was not recorded"
    [[ $(cat "$dataRoot/data/last_backup_no.val") == 1 ]] || fail "backup number is not 1"
}

echo "happy path"
sandbox "$work/happy"
mkdir -p "$maxFolder"
start "$installer"
shoot "$window" licence
press next
expectState options options
press next
expectState finish-success finish
expectInstalled "$maxFolder"
press cancel
expectEnd "Finish"

echo "choosing the Max folder"
sandbox "$work/chooser"
start "$installer"
press next
expectState options-invalid options-invalid
# Install, disabled, shows nothing when pressed. The question that Cancel,
# pressed after it, asks shows that the press before it was handled.
press next
press cancel
answerQuestion no
expectState options-invalid
[[ -e "$vst3Folder/Quibor.vst3" ]] && fail "Install ran with a missing Max folder"
chosen="$work/chooser/Live Sets/Jörg's Max Effects"
mkdir -p "$chosen"
press chooser
dialog=$("$xtool" find "$stateTimeout" "Max Midi Effect Folder" "$pid") || fail "the folder chooser did not appear"
# JUCE's chooser draws its title in white. A click in its file name box gives
# that box the keys, and its Open button takes the typed folder.
"$xtool" shows "$stateTimeout" "$dialog" "FFFFFF@200,5,200,20" || fail "the folder chooser was not drawn"
xdotool mousemove --window "$dialog" 308 437 click 1 type --delay 20 "$chosen"
shoot "$dialog" chooser
xdotool mousemove --window "$dialog" 544 476 click 1
"$xtool" gone "$stateTimeout" "$dialog" || fail "the folder chooser stayed open"
expectState options-valid options-chosen
press next
expectState finish-success
expectInstalled "$chosen"
press cancel
expectEnd "Finish after choosing"

echo "a failed installation"
sandbox "$work/failure"
mkdir -p "$maxFolder" "$dataRoot"
# A file where the manual's folder belongs: the manual cannot be written.
touch "$dataRoot/help"
start "$installer"
expectFailedInstallation "$dataRoot/help"

echo "cancelling"
sandbox "$work/cancel"
start "$installer"
expectCancelQuestion

echo "a newer version installed"
sandbox "$work/newer"
mkdir -p "$maxFolder"
expectNewerVersionRefused "$dataRoot" "$maxFolder/=(Quibor)=.amxd" "$installer"

echo "the keyboard alone"
sandbox "$work/keys"
mkdir -p "$maxFolder"
start "$installer"
installByKeyboard
expectInstalled "$maxFolder"
pressKey Return
expectEnd "Finish by keyboard"

echo "cancelling with Escape"
sandbox "$work/escape"
start "$installer"
expectEscapeQuestion

echo "wizard checks passed"
