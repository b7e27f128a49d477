#include "platform/LibrarySearch.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>
#include <windows.h>

#include <vector>

namespace
{
    // The build puts this library beside the test program, as a web page
    // could put one beside the installer.
    const juce::String besideTheProgram = "quibor_planted.dll";
    const juce::String inTheCurrentFolder = "quibor_planted_current.dll";

    juce::File programFolder()
    {
        return juce::File::getSpecialLocation (juce::File::currentExecutableFile).getParentDirectory();
    }

    bool loadsByBareName (const juce::String& name)
    {
        const auto library = ::LoadLibraryW (name.toWideCharPointer());

        if (library == nullptr)
            return false;

        ::FreeLibrary (library);
        return true;
    }

    // A folder of its own holding a copy of the planted library, made the
    // current folder, as the folder chooser makes the folder the user picked.
    class CurrentFolderWithLibrary
    {
    public:
        CurrentFolderWithLibrary()
        {
            folder.createDirectory();
            programFolder().getChildFile (besideTheProgram).copyFileTo (folder.getChildFile (inTheCurrentFolder));
            folder.setAsCurrentWorkingDirectory();
        }

        ~CurrentFolderWithLibrary()
        {
            previous.setAsCurrentWorkingDirectory();
            folder.deleteRecursively();
        }

    private:
        const juce::File previous = juce::File::getCurrentWorkingDirectory();
        const juce::File folder =
            juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("quibor-library-search", {}, false);
    };
}

// The restriction cannot be undone within a process, and every test runs in
// a process of its own: both places are checked before it and after it here.
TEST (LibrarySearch, LibrariesBesideTheProgramAndInTheCurrentFolderAreNotLoadedOnceRestricted)
{
    const CurrentFolderWithLibrary currentFolder;
    const std::vector<juce::String> planted { besideTheProgram, inTheCurrentFolder };

    // Found before the restriction, so that their not being found after it
    // is the restriction's doing.
    for (const auto& name : planted)
    {
        ASSERT_TRUE (loadsByBareName (name)) << name << " was not found by the standard search";
        // Still loaded, it would be found by its name without any search.
        ASSERT_EQ (::GetModuleHandleW (name.toWideCharPointer()), nullptr) << name << " stayed loaded";
    }

    LibrarySearch::restrictToSystemFolder();

    for (const auto& name : planted)
        EXPECT_FALSE (loadsByBareName (name)) << name << " was loaded from outside the system folder";

    // A library of the system folder still loads by its bare name.
    EXPECT_TRUE (loadsByBareName ("rstrtmgr.dll"));
}
