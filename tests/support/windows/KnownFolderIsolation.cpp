#include "../FolderSandbox.h"

#include "platform/KnownFolders.h"

namespace
{
    // Everything the installer creates under the known folders. The Wine
    // prefix that the tests run in is their own, so removing these folders
    // touches nobody's real data.
    void removeProductFolders()
    {
        using Folder = KnownFolders::Folder;

        const juce::File folders[] = {
            KnownFolders::get (Folder::roamingAppData).getChildFile ("Tessarove"),
            KnownFolders::get (Folder::commonAppData).getChildFile ("Tessarove"),
            KnownFolders::get (Folder::roamingAppData).getChildFile ("Cycling '74"),
            KnownFolders::get (Folder::commonAppData).getChildFile ("Cycling '74"),
            KnownFolders::get (Folder::documents).getChildFile ("Ableton"),
            KnownFolders::get (Folder::programFiles).getChildFile ("Common Files").getChildFile ("VST3"),
        };

        for (const auto& folder : folders)
        {
            folder.setReadOnly (false, true);
            folder.deleteRecursively();
            EXPECT_FALSE (folder.exists()) << folder.getFullPathName();
        }
    }
}

void FolderSandbox::isolateKnownFolders()
{
    removeProductFolders();
}

void FolderSandbox::releaseKnownFolders()
{
    removeProductFolders();
}
