#!/usr/bin/env bash
# Drives the real Windows executable under Wine through its wizard, as a
# person would, and checks every page by what the window shows: an
# installation (licence, options, finish in green, then the files and the
# recorded paths inside the Wine prefix), a failed one (finish in red), one
# while another process holds the plug-in as a DAW does (finish in red, the
# user's files as they were), and the cancel question (No keeps the page,
# Yes ends the program).
# Wine's settings (prefix, home, debug channels) come from the environment.
set -euo pipefail

installer=$1
xtool=$2
screenshots=$3
# The version the installer was built as, which it records once installed.
version=$4
# A Windows program that can hold a file as a DAW holds the plug-in it loaded.
holdingHelper=$5

source "$(dirname "$0")/windowChecks.sh"
requireDisplay

users="$WINEPREFIX/drive_c/users/$(whoami)"
roaming="$users/AppData/Roaming"
vst3Folder="$WINEPREFIX/drive_c/Program Files/Common Files/VST3"
# Wine shows the home folder as the user's documents.
maxFolder="$HOME/Ableton/User Library/Presets/MIDI Effects/Max MIDI Effect"
dataRoot="$roaming/Tessarove/Quibor"

# Wine's own message box: its question mark on the dialog's face, and the
# keys of its Yes and No buttons.
questionDrawn="3465A4@0,0,60,100 F5F5F5@0,0,60,100"
questionYes=y
questionNo=n

removeProductFolders() {
    rm -rf "$roaming/Tessarove" "$WINEPREFIX/drive_c/ProgramData/Tessarove" "$HOME/Ableton" "$vst3Folder/Quibor.vst3"
}

database="$dataRoot/data/quibor.db"
setting() { sqlite3 "$database" "SELECT Value FROM Settings WHERE Name = '$1';"; }

expectInstalled() {
    [[ $(stat -c %s "$maxFolder/=(Quibor)=.amxd") == 233854 ]] || fail "device missing or of the wrong size"
    [[ $(stat -c %s "$vst3Folder/Quibor.vst3") == 6379520 ]] || fail "plug-in missing or of the wrong size"
    [[ $(stat -c %s "$dataRoot/help/Quibor_User_Manual_en.pdf") == 475816 ]] || fail "manual missing or of the wrong size"

    [[ $(sqlite3 "$database" 'pragma integrity_check;') == ok ]] || fail "database damaged"
    [[ $(setting install_path_plugin) == 'C:\Program Files\Common Files\VST3' ]] || fail "install_path_plugin is '$(setting install_path_plugin)'"
    [[ $(setting install_path_max) == "C:\\users\\$(whoami)\\Documents\\Ableton\\User Library\\Presets\\MIDI Effects\\Max MIDI Effect" ]] \
        || fail "install_path_max is '$(setting install_path_max)'"
    [[ -f "$dataRoot/data/backup/Quibor_1.bak" ]] || fail "first backup missing"
    [[ $(cat "$dataRoot/installed_version.val") == "$version" ]] || fail "the installed version was not recorded"
}

pid=
holder=
work=$(mktemp -d)
trap 'stopInstaller; [[ -z $holder ]] || kill "$holder" 2>/dev/null; removeProductFolders; rm -rf "$work"' EXIT

echo "installing"
removeProductFolders
mkdir -p "$maxFolder"
start wine "$installer"
shoot "$window" licence
press next
expectState options options
press next
expectState finish-success finish

expectInstalled

press cancel
expectEnd "Finish"

echo "a failed installation"
removeProductFolders
mkdir -p "$maxFolder" "$dataRoot"
# A file where the manual's folder belongs: the manual cannot be written.
touch "$dataRoot/help"
start wine "$installer"
expectFailedInstallation "$dataRoot/help"

echo "a DAW holds the plug-in"
removeProductFolders
mkdir -p "$maxFolder" "$vst3Folder"
echo "the user's earlier device" >"$maxFolder/=(Quibor)=.amxd"
echo "the user's earlier plug-in" >"$vst3Folder/Quibor.vst3"
before=$(listFiles "$maxFolder" "$vst3Folder")
wine "$holdingHelper" hold 'C:\Program Files\Common Files\VST3\Quibor.vst3' "$(winepath -w "$work/holding")" 600000 </dev/null &
holder=$!
deadline=$((SECONDS + stateTimeout))
until [[ -e "$work/holding" ]]; do
    ((SECONDS < deadline)) && kill -0 "$holder" 2>/dev/null || fail "the helper never held the plug-in"
    sleep 0.1
done
start wine "$installer"
press next
expectState options
press next
expectState finish-failure held-plug-in
[[ $(listFiles "$maxFolder" "$vst3Folder") == "$before" ]] || fail "a file was replaced, or one was left beside them, while the plug-in was held"
[[ $(cat "$maxFolder/=(Quibor)=.amxd") == "the user's earlier device" ]] || fail "the device was replaced while the plug-in was held"
press cancel
answerQuestion yes
expectEnd "Cancel after a held plug-in" 1
kill "$holder"
holder=

echo "cancelling"
removeProductFolders
start wine "$installer"
expectCancelQuestion

echo "a newer version installed"
removeProductFolders
mkdir -p "$maxFolder"
expectNewerVersionRefused "$dataRoot" "$maxFolder/=(Quibor)=.amxd" wine "$installer"

echo "the keyboard alone"
removeProductFolders
mkdir -p "$maxFolder"
start wine "$installer"
installByKeyboard
expectInstalled
pressKey Return
expectEnd "Finish by keyboard"

echo "Windows wizard checks passed"
