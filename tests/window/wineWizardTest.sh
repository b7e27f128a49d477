#!/usr/bin/env bash
# Installs with the real Windows executable under Wine, clicking through the
# wizard (licence, options, Install, Finish), and checks the installed files
# and the recorded paths inside the Wine prefix.
# Wine's settings (prefix, home, debug channels) come from the environment.
set -euo pipefail

installer=$1
screenshots=$2

source "$(dirname "$0")/windowChecks.sh"
requireDisplay

users="$WINEPREFIX/drive_c/users/$(whoami)"
roaming="$users/AppData/Roaming"
vst3Folder="$WINEPREFIX/drive_c/Program Files/Common Files/VST3"
# Wine shows the home folder as the user's documents.
maxFolder="$HOME/Ableton/User Library/Presets/MIDI Effects/Max MIDI Effect"
dataRoot="$roaming/Tessarove/Quibor"

removeProductFolders() {
    rm -rf "$roaming/Tessarove" "$WINEPREFIX/drive_c/ProgramData/Tessarove" "$HOME/Ableton" "$vst3Folder/Quibor.vst3"
}

pid=
cleanup() { [[ -n "$pid" ]] && kill "$pid" 2>/dev/null || true; removeProductFolders; }
trap cleanup EXIT

removeProductFolders
mkdir -p "$maxFolder" "$screenshots"

wine "$installer" &
pid=$!

# Wine creates and destroys helper windows while it starts; a search that
# meets one of them as it goes fails, so the search is simply repeated.
window=
for _ in $(seq 1 450); do
    window=$(xdotool search --onlyvisible --name '^QUIBOR Installer$' 2>/dev/null | head -n 1 || true)
    [[ -n "$window" ]] && break
    kill -0 "$pid" 2>/dev/null || fail "the installer ended before showing its window"
    sleep 0.2
done
[[ -n "$window" ]] || fail "no window titled \"QUIBOR Installer\" appeared"
sleep 1

# Wine paints a little after the click is handled.
click() {
    xdotool mousemove --window "$window" "$1" "$2" click 1
    sleep 2
}

# Wine draws into a window of its own inside the one found by title, so the
# picture is taken from the screen.
shoot() {
    local x y
    x=$(xwininfo -id "$window" | awk '/Absolute upper-left X/ { print $4 }')
    y=$(xwininfo -id "$window" | awk '/Absolute upper-left Y/ { print $4 }')
    import -window root -crop "600x480+$x+$y" +repage "$screenshots/$1.png" || fail "no screenshot $1"
}

click 448 462
shoot wine-options
click 448 462

for _ in $(seq 1 100); do
    [[ -f "$dataRoot/data/last_backup_no.val" ]] && break
    sleep 0.2
done
shoot wine-finish

[[ $(stat -c %s "$maxFolder/=(Quibor)=.amxd") == 233854 ]] || fail "device missing or of the wrong size"
[[ $(stat -c %s "$vst3Folder/Quibor.vst3") == 6379520 ]] || fail "plug-in missing or of the wrong size"
[[ $(stat -c %s "$dataRoot/help/Quibor_User_Manual_en.pdf") == 475816 ]] || fail "manual missing or of the wrong size"

database="$dataRoot/data/quibor.db"
[[ $(sqlite3 "$database" 'pragma integrity_check;') == ok ]] || fail "database damaged"
setting() { sqlite3 "$database" "SELECT Value FROM Settings WHERE Name = '$1';"; }
[[ $(setting install_path_plugin) == 'C:\Program Files\Common Files\VST3' ]] || fail "install_path_plugin is '$(setting install_path_plugin)'"
[[ $(setting install_path_max) == "C:\\users\\$(whoami)\\Documents\\Ableton\\User Library\\Presets\\MIDI Effects\\Max MIDI Effect" ]] \
    || fail "install_path_max is '$(setting install_path_max)'"
[[ -f "$dataRoot/data/backup/Quibor_1.bak" ]] || fail "first backup missing"

click 552 462
expectEnd "$pid" 20 "Finish"
pid=
echo "Windows wizard check passed"
