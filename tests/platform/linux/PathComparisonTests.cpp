#include "platform/PathComparison.h"
#include "support/FolderSandbox.h"

using PathComparisonOnLinux = FolderSandbox;

TEST_F (PathComparisonOnLinux, KeepsLetterCaseLikeTheFileSystem)
{
    const auto path = scratch.getChildFile ("Tessarove/Quibor");

    EXPECT_TRUE (PathComparison::samePath (path, juce::File (path.getFullPathName())));
    EXPECT_FALSE (PathComparison::samePath (path, scratch.getChildFile ("tessarove/quibor")));
}
