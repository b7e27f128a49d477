#include "../WhoseFolders.h"

juce::StringArray WhoseFolders::notes()
{
    // The simulated folders belong to no account.
    return {};
}

juce::String WhoseFolders::documentsFallback()
{
    // A development run shows the page as an administrator's would see it
    // by naming the text; no account stands behind it.
    return juce::SystemStats::getEnvironmentVariable ("QUIBOR_SIMULATED_DOCUMENTS_FALLBACK", {});
}
