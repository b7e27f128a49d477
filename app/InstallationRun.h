#pragma once

#include "InstallSettings.h"

#include <juce_core/juce_core.h>

/** Checks the three locations, writes the product files while quitting is
    blocked and clears Max's plug-in cache. On failure the reason is left in
    the record's errorMessage and the result is false.
*/
bool runInstallation (InstallSettings& settings);

/** Creates the per-user data tree, backs up the settings database, completes
    its schema and records the two install paths, while no other installer
    of the product does the same. Silent towards the user: the result, that
    the paths were recorded, is for the caller; every failure is logged.
*/
bool updateDatabase (InstallSettings& settings);
