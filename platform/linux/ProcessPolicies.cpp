#include "../ProcessPolicies.h"

void ProcessPolicies::apply()
{
    // The Linux build runs for development and tests only, with no rights of
    // its own to defend.
}

juce::StringArray ProcessPolicies::notes()
{
    return {};
}
