#!/usr/bin/env bash
# Drives the real Windows executable under Wine through its wizard, as a
# person would, and checks every page by what the window shows: an
# installation (licence, options, finish in green, then the files and the
# recorded paths inside the Wine prefix), a failed one (finish in red), and
# the cancel question (No keeps the page, Yes ends the program).
# Wine's settings (prefix, home, debug channels) come from the environment.
set -euo pipefail

installer=$1
xtool=$2
screenshots=$3
# The version the installer was built as, which it records once installed.
version=$4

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
trap 'stopInstaller; removeProductFolders' EXIT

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
