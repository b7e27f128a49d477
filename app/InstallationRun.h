#pragma once

#include "InstallSettings.h"

#include <juce_core/juce_core.h>

/** Held while the installation run works on the settings database. */
extern juce::CriticalSection databaseLock;

/** Checks the three locations, writes the product files while quitting is
    blocked and clears Max's plug-in cache. On failure the reason is left in
    the record's errorMessage and the result is false.
*/
bool runInstallation (InstallSettings& settings);

/** Creates the per-user data tree, backs up the settings database, completes
    its schema and records the two install paths. Silent towards the user.
*/
void updateDatabase (InstallSettings& settings);
