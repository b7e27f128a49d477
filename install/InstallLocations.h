#pragma once

#include "InstallSettings.h"

#include <juce_core/juce_core.h>

/** The proposed install locations, the path checks shared by the options
    page and the installation run, and the clean-up of Max's plug-in cache.
*/

/** Fills the record with the default locations and the new version, and
    proposes the Max folder that an earlier installation recorded.
*/
void initDefaults (InstallSettings& settings);

juce::File abletonUserLibrary();
juce::File documentsFolder();
juce::File defaultVst3Folder();
juce::File defaultMaxFolder();

/** The full path contains "vst3" in any letter case. */
bool hasVst3InPath (const juce::String& path);

/** The path is not empty and names a file or a folder. */
bool pathExists (const juce::String& path);

/** The text is a full path, not one relative to the working folder, and
    names an existing folder. The device can only go into a folder: a plain
    file of that name would fail only once the files are being written.
*/
bool isExistingFolder (const juce::String& path);

/** The folders where Max 8 keeps what it found out about VST3 plug-ins, the user's and the common one. */
juce::Array<juce::File> maxPluginCacheFolders();

/** Removes what Max 8 cached about the two plug-in files, for the user and for
    all users. Only a plain file is removed, in a folder reached from the known
    folder without a link on the way; anything else is left and logged.
*/
void clearMaxPluginCache (const juce::String& pluginFileName, const juce::String& secondPluginFileName);
