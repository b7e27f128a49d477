#include "../WhoseFolders.h"
#include "DesktopUserFolders.h"

juce::StringArray WhoseFolders::notes()
{
    juce::StringArray lines;

    for (const auto folder : { KnownFolders::Folder::documents, KnownFolders::Folder::roamingAppData })
        lines.add (DesktopUserFolders::chosen (folder).note);

    lines.removeEmptyStrings();
    return lines;
}

juce::String WhoseFolders::documentsFallback()
{
    const auto& reason = DesktopUserFolders::chosen (KnownFolders::Folder::documents).fallbackReason;

    if (reason.isEmpty())
        return {};

    return "Your own Documents folder could not be found; this is the administrator's: " + reason;
}
