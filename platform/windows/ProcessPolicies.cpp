#include "../ProcessPolicies.h"
#include "MitigationPolicies.h"

namespace
{
    // Filled before the static initialisers run: constant-initialised, so
    // no initialiser of its own comes later to clear it.
    MitigationPolicies::Outcomes outcomes {};
}

void ProcessPolicies::apply()
{
    // Windows 7, which the manifest still names, lacks the call: it is
    // looked up, never imported, or the program would not start there.
    const auto call = ::GetProcAddress (::GetModuleHandleW (L"kernel32.dll"), "SetProcessMitigationPolicy");
    outcomes = MitigationPolicies::apply (reinterpret_cast<MitigationPolicies::SetPolicy> (reinterpret_cast<void (*)()> (call)));
}

juce::StringArray ProcessPolicies::notes()
{
    return MitigationPolicies::describe (outcomes);
}
