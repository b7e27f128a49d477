#pragma once

#include "InstallSettings.h"

#include <juce_core/juce_core.h>

#include <functional>

/** Held while the installation run works on the settings database. */
extern juce::CriticalSection databaseLock;

/** Runs the file stage it is handed, inside whatever a caller with a user
    interface keeps in place meanwhile; the engine itself shows nothing. */
using AroundFileStage = std::function<void (const std::function<void()>& fileStage)>;

/** One installation for the record: checks the three locations, writes the
    product files (inside aroundFileStage, when given), clears Max's plug-in
    cache, records the installed version and then the install paths in the
    settings database. The outcome is left in installSucceeded and returned;
    on failure the reason is in errorMessage and the database is not touched.
*/
bool runInstallation (InstallSettings& settings, const AroundFileStage& aroundFileStage = {});

/** The database stage of a run: creates the per-user data tree, backs up the
    settings database, completes its schema and records the two install
    paths. Silent towards the user.
*/
void updateDatabase (InstallSettings& settings);
