#pragma once

#include "InstallSettings.h"

#include <juce_core/juce_core.h>

#include <functional>

/** Writes the device, the plug-in and the manual from the embedded payload
    into the folders of the record, replacing earlier copies. Reports 25, 50,
    75 and 100 through the callback, which may be empty. A failure throws a
    string_exception whose text is shown to the user; files written by the
    steps before it stay in place.
*/
void installFiles (const InstallSettings& settings, std::function<void (int)> progress);

/** Unpacks an embedded ZIP archive into the folder of the target, the file
    that the archive's one entry becomes. Throws a string_exception when the
    target is a read-only file or the unpacking fails.
*/
void extractArchive (const juce::File& target, const void* data, size_t size);
