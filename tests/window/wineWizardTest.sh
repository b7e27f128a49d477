#!/usr/bin/env bash
# Drives the real Windows executable under Wine through its wizard, as a
# person would, and checks every page by what the window shows: an
# installation (licence, options, finish in green, then the files and the
# recorded paths inside the Wine prefix), a failed one (finish in red), one
# while another process has loaded the plug-in as a DAW does (finish in red
# with the held-file text, the user's files as they were), one while a
# scanner holds it sharing deletion (finish in green, every file new and
# nothing left beside them), and
# the cancel question (No keeps the page, Yes ends the program).
# Wine's settings (prefix, home, debug channels) come from the environment.
set -euo pipefail

installer=$1
xtool=$2
screenshots=$3
# The version the installer was built as, which it records once installed.
version=$4
# A Windows program that can hold a file as a DAW or a scanner holds it.
holdingHelper=$5
# A real library, which the helper loads as a DAW loads the plug-in.
image=$6
# The files the installer embeds, as the build gave them to it.
payload=$7

source "$(dirname "$0")/windowChecks.sh"
requireDisplay

source "$(dirname "$0")/winePrefixFolders.sh"

database="$dataRoot/data/quibor.db"
setting() { sqlite3 "$database" "SELECT Value FROM Settings WHERE Name = '$1';"; }

payloadEntry() {
    python3 -c 'import sys, zipfile; sys.stdout.buffer.write(zipfile.ZipFile(sys.argv[1]).read(sys.argv[2]))' "$1" "$2"
}

# Each product file is exactly what the installer embeds, and no earlier
# copy moved aside (.quibor-old-) and no temporary file (.quibor-new-) is
# left beside any of them.
expectNewFiles() {
    cmp -s <(payloadEntry "$payload/Quibor_Max.zip" "=(Quibor)=.amxd") "$maxFolder/=(Quibor)=.amxd" || fail "the device is not the new one"
    cmp -s <(payloadEntry "$payload/Quibor_Win.zip" Quibor.vst3) "$vst3Folder/Quibor.vst3" || fail "the plug-in is not the new one"
    cmp -s "$payload/Quibor_User_Manual_en.pdf" "$dataRoot/help/Quibor_User_Manual_en.pdf" || fail "the manual is not the new one"
    local left
    left=$(find "$maxFolder" "$vst3Folder" "$dataRoot/help" -maxdepth 1 \( -name '*.quibor-old-*' -o -name '*.quibor-new-*' \))
    [[ -z $left ]] || fail "left beside the product files: $left"
}

expectInstalled() {
    expectNewFiles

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
# What Wine answered to the process policies asked for at start: a line
# each, whatever the answer.
for policy in "RedirectionGuard" "Image load policy"; do
    grep -q "$policy.*: \(in effect\|not in effect\|not available\)" "$dataRoot/log/quibor.log" \
        || fail "the log tells nothing of the $policy"
done

press cancel
expectEnd "Finish"

echo "a failed installation"
removeProductFolders
mkdir -p "$maxFolder" "$dataRoot"
# A file where the manual's folder belongs: the manual cannot be written.
touch "$dataRoot/help"
start wine "$installer"
expectFailedInstallation "$dataRoot/help"

# Holds the earlier plug-in in the way HeldFile names, from now on.
holdPlugIn() {
    local way=$1
    rm -f "$work/holding" "$work/go"
    touch "$work/go"
    wine "$holdingHelper" hold 'C:\Program Files\Common Files\VST3\Quibor.vst3' "$way" \
        "$(winepath -w "$work/holding")" "$(winepath -w "$work/go")" 600000 "$(winepath -w "$work/released")" </dev/null &
    holder=$!
    local deadline=$((SECONDS + stateTimeout))
    until [[ -e "$work/holding" ]]; do
        ((SECONDS < deadline)) && kill -0 "$holder" 2>/dev/null || fail "the helper never held the plug-in ($way)"
        sleep 0.1
    done
}

letGo() {
    kill "$holder"
    wait "$holder" 2>/dev/null || true
    holder=
}

# What the finish page's reason box says, as a user would copy it out: four
# clicks select all of it, and the first item of its menu that can be
# chosen, Copy, puts it on the clipboard. Only text that starts as given
# counts, so that an earlier clipboard is never taken for it.
finishReason() {
    local start=$1 menu
    xdotool mousemove --window "$window" 100 210 click --repeat 4 --delay 60 1
    xdotool mousemove --window "$window" 100 210 click 3
    menu=$("$xtool" find "$stateTimeout" menu "$pid") || fail "the reason box's menu did not open"
    xdotool key Down Return
    "$xtool" gone "$stateTimeout" "$menu" || fail "the reason box's menu stayed open"
    "$xtool" clipboard "$stateTimeout" "$start" | tr -d '\r'
}

installEarlierCopies() {
    removeProductFolders
    mkdir -p "$maxFolder" "$vst3Folder"
    echo "the user's earlier device" >"$maxFolder/=(Quibor)=.amxd"
    cp "$image" "$vst3Folder/Quibor.vst3"
}

echo "a DAW has loaded the plug-in"
installEarlierCopies
before=$(listFiles "$maxFolder" "$vst3Folder")
holdPlugIn loaded
start wine "$installer"
press next
expectState options
press next
expectState finish-failure held-plug-in
reason=$(finishReason "Couldn't delete existing file:")
heldText=$'Couldn\'t delete existing file:\nC:\\Program Files\\Common Files\\VST3\\Quibor.vst3\n\nIt is in use by '
[[ $reason == "$heldText"* ]] || fail "the finish page does not tell that the plug-in is in use: '$reason'"
[[ $(listFiles "$maxFolder" "$vst3Folder") == "$before" ]] || fail "a file was replaced, or one was left beside them, while the plug-in was loaded"
[[ $(cat "$maxFolder/=(Quibor)=.amxd") == "the user's earlier device" ]] || fail "the device was replaced while the plug-in was loaded"
cmp -s "$image" "$vst3Folder/Quibor.vst3" || fail "the loaded plug-in was changed"
press cancel
answerQuestion yes
expectEnd "Cancel after a loaded plug-in" 1
letGo

echo "a scanner holds the plug-in, sharing deletion"
installEarlierCopies
holdPlugIn sharing
start wine "$installer"
press next
expectState options
press next
expectState finish-success scanned-plug-in
press cancel
expectEnd "Finish after a scanned plug-in"
# What the scanner kept of the earlier plug-in goes once it lets go.
letGo
expectNewFiles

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
