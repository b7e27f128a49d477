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
