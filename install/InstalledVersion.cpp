#include "InstalledVersion.h"

#include "environment/Log.h"
#include "platform/FileSystem.h"
#include "platform/ReplacementFile.h"

namespace
{
    // A version line is far shorter; anything longer is not a record of ours.
    constexpr int maxRecordBytes = 64;

    const juce::String logSource ("InstalledVersion");

    bool isRecordText (const juce::String& text)
    {
        juce::StringArray parts;
        parts.addTokens (text, ".", {});

        if (parts.size() < 3 || parts.size() > 4)
            return false;

        for (int i = 0; i < parts.size(); ++i)
        {
            auto digits = parts[i];

            if (i == parts.size() - 1 && digits.endsWithIgnoreCase ("b"))
                digits = digits.dropLastCharacters (1);

            if (digits.isEmpty() || digits.length() > 9 || ! digits.containsOnly ("0123456789"))
                return false;
        }

        return true;
    }

    // The numbers, and "b" after the last one for a beta, as the version parser reads them back.
    juce::String toRecordText (const VersionInfo& version)
    {
        auto text = juce::String (version.major) + "." + juce::String (version.minor) + "." + juce::String (version.patch);

        if (version.build > 0)
            text << "." << version.build;

        return version.isBeta ? text + "b" : text;
    }

    VersionInfo rejected (const juce::File& file, const juce::String& why)
    {
        writeLog ("The recorded installed version is ignored: " + why, logSource, { file.getFullPathName() });
        return {};
    }
}

juce::File InstalledVersion::recordFile (const juce::File& dataFolder)
{
    return dataFolder.getChildFile ("installed_version.val");
}

VersionInfo InstalledVersion::read (const juce::File& dataFolder)
{
    const auto file = recordFile (dataFolder);

    if (! FileSystem::exists (file))
        return {};

    if (! FileSystem::isRegularFile (file))
        return rejected (file, "it is not a regular file");

    juce::FileInputStream in (file);

    if (in.failedToOpen())
        return rejected (file, in.getStatus().getErrorMessage());

    juce::MemoryBlock bytes;

    if (in.readIntoMemoryBlock (bytes, maxRecordBytes + 1) > (size_t) maxRecordBytes)
        return rejected (file, "it is too long");

    const auto text = bytes.toString();

    if (! isRecordText (text.trim()))
        return rejected (file, "it does not hold a version");

    return parseVersion (text.trim());
}

bool InstalledVersion::write (const juce::File& dataFolder, const VersionInfo& version)
{
    const auto file = recordFile (dataFolder);
    const auto text = toRecordText (version) + "\n";

    ReplacementFile replacement (file);
    juce::MemoryInputStream content (text.toRawUTF8(), text.getNumBytesAsUTF8(), false);
    auto result = replacement.write (content);

    if (result.wasOk())
        result = replacement.putInPlace();

    if (result.wasOk())
        return true;

    writeLog ("The installed version could not be recorded", logSource, { file.getFullPathName(), result.getErrorMessage() });
    return false;
}
