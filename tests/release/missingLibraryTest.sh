#!/usr/bin/env bash
# A Windows without one of the libraries that the installer loads on first
# use: each is disabled in turn under Wine. The installer says so at start in
# a message box of its own that names the library and how to mend Windows,
# ends with the status of a missing library once it is closed, and leaves
# every file of the sandbox as it was. A program with the installer's
# failure hook but without its check at start calls into the missing library
# and ends in the same way, with the hook's message.
# Wine's settings (prefix, home, debug channels) come from the environment.
set -euo pipefail

installer=$1
xtool=$2
screenshots=$3
# A Windows program that prints the texts of a shown message box.
reader=$4
probe=$5
shift 5
delayLoaded=("$@")

source "$(dirname "$0")/../window/windowChecks.sh"
requireDisplay

missingStatus=3
drive="$WINEPREFIX/drive_c"
# The installer makes the plug-in folder as it starts; it is taken away
# first, so that a start that went that far shows.
vst3Folder="$drive/Program Files/Common Files/VST3"

sandboxFiles() {
    listFiles "$drive/users" "$drive/ProgramData" "$drive/Program Files/Common Files" "$HOME"
}

pid=
trap stopInstaller EXIT

# Starts the program (the rest of the arguments) with the library disabled,
# reads the message it shows, checks that it holds every expected line, and
# closes it; the program must then end with the status of a missing library.
expectMissingLibraryMessage() {
    local library=$1 shot=$2 box text
    shift 2
    local expected=("${@:1:$#-2}")
    local command=("${@: -2}")
    WINEDLLOVERRIDES="$library=d;${WINEDLLOVERRIDES:-}" "${command[@]}" </dev/null &
    pid=$!
    text=$(wine "$reader" "$title" "$stateTimeout") || fail "$library disabled: no message box"
    for line in "${expected[@]}"; do
        grep -qF "$line" <<<"$text" || fail "$library disabled: the message lacks '$line': $text"
    done
    box=$("$xtool" find "$stateTimeout" "$title" "$pid") || fail "$library disabled: the message box is not on the screen"
    [[ -z "$shot" ]] || shoot "$box" "$shot"
    timeout "$stateTimeout" xdotool windowfocus --sync "$box" key Return || fail "$library disabled: the message box took no key"
    expectEnd "$library disabled, the message closed" "$missingStatus"
}

howToMend=("damaged or too old" "Windows Update" "sfc /scannow")

rm -rf "$vst3Folder"
before=$(sandboxFiles)

# Wine's own libraries import version as the program starts: with it
# disabled, Wine starts no program at all (status 53), before any code of
# the installer runs.
wineOwn=(version)

for library in "${delayLoaded[@]}"; do
    if [[ " ${wineOwn[*]} " == *" $library "* ]]; then
        echo "$library: not checked, Wine starts no program without it"
        continue
    fi
    echo "$library disabled"
    expectMissingLibraryMessage "$library" "$([[ $library == winmm ]] && echo missing-winmm)" \
        "QUIBOR Installer cannot start" "$library.dll cannot be loaded from the Windows system folder." \
        "Nothing has been installed or changed." "${howToMend[@]}" wine "$installer"
    [[ $(sandboxFiles) == "$before" ]] || fail "$library disabled: files were written or changed"
done

echo "winmm disabled, a program calling into it"
expectMissingLibraryMessage winmm hook "QUIBOR Installer cannot go on" "winmm.dll cannot be loaded from the Windows system folder." \
    "${howToMend[@]}" wine "$probe"

echo "a missing library is told of, and nothing is written"
