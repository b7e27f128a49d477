#pragma once

#include "VersionInfo.h"

#include <juce_core/juce_core.h>

/** The one record through which the wizard's parts share an installation:
    its locations, the versions, the folder checks and the outcome.
*/
struct InstallSettings
{
    int dataLocation = 1;
    VersionInfo installedVersion;
    VersionInfo newVersion;
    VersionInfo installedVersionUser;
    VersionInfo installedVersionCommon;
    juce::String maxPath;
    juce::String vst3Path;
    juce::String dataPath;
    juce::String errorMessage;
    bool vst3PathValid = false;
    bool maxPathValid = false;
    bool overwriteConfirmed = true;
    bool installSucceeded = false;
};
