#include "../WhoseFolders.h"

juce::StringArray WhoseFolders::notes()
{
    // The simulated folders belong to no account.
    return {};
}
