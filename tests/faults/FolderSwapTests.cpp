#include "FaultHelper.h"
#include "FolderTakeover.h"
#include "SwappedFolder.h"

namespace
{
    class FolderSwappedMidRun : public FolderTakeover, public testing::WithParamInterface<RunFolder>
    {};
}

// The run looks at its folders before it writes there. Once it last looked,
// another program of the user's renames one away and puts a link to a decoy
// in its place: the elevated run must neither write, move aside nor delete
// anything there. It may go on where the folder went, or stop with a text
// that names the folder; a folder the run holds may not be renamed at all.
TEST_P (FolderSwappedMidRun, NothingIsWrittenWhereTheLinkLeads)
{
    const auto folder = GetParam().folder (settings);
    ASSERT_TRUE (folder.isDirectory()) << folder.getFullPathName();
    const auto decoy = decoyOf (folder);
    const auto decoyBefore = contentsOf (decoy);

    const auto ready = scratch.getChildFile ("at the failpoint");
    const auto goOn = scratch.getChildFile ("go on");
    const auto helper =
        startHelper ({ "pause", GetParam().lastLookedAt, ready.getFullPathName(), goOn.getFullPathName() }, juce::ChildProcess::wantStdOut);
    ASSERT_TRUE (waitAtTheStartLine ([&ready] { return ready.exists(); })) << "the run never reached its failpoint";

    const SwappedFolder swapped (folder, decoy);
    EXPECT_TRUE (! swapped.wasRenamed() || swapped.isLinked()) << "no link took the folder's name";
    ASSERT_TRUE (goOn.create().wasOk());

    const auto errorMessage = helper->readAllProcessOutput();
    ASSERT_TRUE (helper->waitForProcessToFinish (120000)) << "the run did not end";
    const auto status = (int) helper->getExitCode();

    std::cout << "renamed: " << (swapped.wasRenamed() ? juce::String ("yes") : "no, error " + juce::String (swapped.renameError()))
              << "; the run " << (status == 0 ? "succeeded" : "failed") << ":\n"
              << errorMessage << std::endl;
    ASSERT_TRUE (status == 0 || status == 1) << status;

    if (status == 1)
    {
        EXPECT_TRUE (errorMessage.contains (folder.getFullPathName())) << errorMessage;
    }

    const auto decoyChanges = changes (decoyBefore, contentsOf (decoy));
    EXPECT_TRUE (decoyChanges.isEmpty()) << "the run wrote where the link leads:\n" << decoyChanges;
}

INSTANTIATE_TEST_SUITE_P (Faults, FolderSwappedMidRun, testing::ValuesIn (runFolders()),
                          [] (const auto& testCase) { return std::string (testCase.param.name); });
