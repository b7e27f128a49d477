# The Wine prefix as the wizard sees it, for the tests that drive it under
# Wine: the product's folders there, Wine's own question box, and the
# clean-up of what an installation leaves. Sourced after windowChecks.sh.

users="$WINEPREFIX/drive_c/users/$(whoami)"
roaming="$users/AppData/Roaming"
vst3Folder="$WINEPREFIX/drive_c/Program Files/Common Files/VST3"
# Wine shows the home folder as the user's documents.
maxFolder="$HOME/Ableton/User Library/Presets/MIDI Effects/Max MIDI Effect"
dataRoot="$roaming/Tessarove/Quibor"

# Wine's own message box: its question mark, and black text on the dialog's
# face beside it, all within the smallest box (212 x 80); and the keys of its
# Yes and No buttons.
questionDrawn="3465A4@0,0,50,80 000000@50,14,150,22 F5F5F5@50,14,150,22"
questionYes=y
questionNo=n

removeProductFolders() {
    rm -rf "$roaming/Tessarove" "$WINEPREFIX/drive_c/ProgramData/Tessarove" "$HOME/Ableton" "$vst3Folder/Quibor.vst3"
}
