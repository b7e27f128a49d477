#pragma once

#include "InstallSettings.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <optional>

/** Writes the device, the plug-in and the manual from the embedded payload
    into the folders of the record, replacing earlier copies. Reports 25, 50,
    75 and 100 through the callback, which may be empty. A failure throws a
    string_exception whose text is shown to the user.

    Every file is checked before the first is replaced (read-only, held by
    another program, a folder in its place), so such a failure leaves all of
    them as they were. The earlier copies are moved aside, not deleted, until
    the last new file is in place: a fault that cannot be foreseen, such as a
    full disk, puts every one of them back.
*/
void installFiles (const InstallSettings& settings, std::function<void (int)> progress);

/** The text for an earlier copy that cannot be removed: the paragraph that
    names the programs when some hold it (given, perhaps empty, when the file
    is held), otherwise the system's reason when there is one (none for a
    read-only file).
*/
juce::String cannotDeleteText (const juce::File& file, const std::optional<juce::StringArray>& holders, const juce::String& reason);

/** The paragraph that tells who holds a file that cannot be replaced, from
    the programs the system names; a general one when it names none.
*/
juce::String inUseParagraph (const juce::StringArray& programs);

/** Unpacks an embedded ZIP archive into the folder of the target, the file
    that the archive's one entry becomes. Throws a string_exception when the
    target is a read-only file or the unpacking fails.
*/
void extractArchive (const juce::File& target, const void* data, size_t size);
