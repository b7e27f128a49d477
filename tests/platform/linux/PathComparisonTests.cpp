#include "platform/PathComparison.h"
#include "support/Sandbox.h"

using PathComparisonOnLinux = Sandbox;

TEST_F (PathComparisonOnLinux, KeepsLetterCaseLikeTheFileSystem)
{
    const auto path = scratch.getChildFile ("Tessarove/Quibor");

    EXPECT_TRUE (PathComparison::samePath (path, juce::File (path.getFullPathName())));
    EXPECT_FALSE (PathComparison::samePath (path, scratch.getChildFile ("tessarove/quibor")));
}
