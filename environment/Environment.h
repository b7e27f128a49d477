#pragma once

#include <juce_core/juce_core.h>

/** Where the product keeps its data: the data root, its fixed tree of
    sub-folders and the settings database file. One per process.
*/
class Environment
{
public:
    Environment() = delete;

    /** Data-location ids, as the install record keeps them. */
    static constexpr int commonLocationId = 1;
    static constexpr int userLocationId = 2;

    static juce::File userDataLocation();
    static juce::File dataLocationFor (int dataLocationId);

    static void setDataRoot (const juce::File& directory);
    static bool createDataRoot (const juce::File& directory);
    static void setupDirectories (const juce::String& databaseFileName);
    static bool checkFilesAndDirectories();
    static bool ensureDirectory (const juce::File& directory);

    /** Returns every field to its program-start state. */
    static void reset();

    static juce::String makerName;
    static juce::String productName;

    static juce::File dataRoot;
    static juce::File logDir;
    static juce::File assetDir;
    static juce::File themeDir;
    static juce::File helpDir;
    static juce::File dataDir;
    static juce::File downloadDir;
    static juce::File backupDir;
    static juce::File databaseFile;

    static juce::String lastErrorMessage;
    static juce::String lastErrorSource;

    static bool dataRootAvailable;
};
