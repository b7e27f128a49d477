#pragma once

#include "InstallSettings.h"

#include <juce_core/juce_core.h>

#include <functional>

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

/** The file stage of a run: checks the three locations, writes the product
    files (inside aroundFileStage, when given), clears Max's plug-in cache and
    records the installed version. On failure the reason is in errorMessage.
*/
bool placeProductFiles (InstallSettings& settings, const AroundFileStage& aroundFileStage = {});

/** The database stage of a run: creates the per-user data tree, backs up the
    settings database, completes its schema and records the two install
    paths, while no other installer of the product does the same. Silent
    towards the user: the result, that the paths were recorded, is for the
    caller; every failure is logged.
*/
bool updateDatabase (InstallSettings& settings);
