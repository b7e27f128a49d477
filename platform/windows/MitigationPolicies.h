#pragma once

#include <juce_core/juce_core.h>

#include <windows.h>

#include <array>

/** The mitigation policies that the installer asks Windows for as it
    starts, each with its flags, and what became of each request.

    Asking uses no part of the framework, so that it can run before the
    static initialisers; only the description of the outcomes does.
*/
class MitigationPolicies
{
public:
    /** SetProcessMitigationPolicy's type; a test passes its own. */
    using SetPolicy = BOOL (WINAPI*) (PROCESS_MITIGATION_POLICY, PVOID, SIZE_T);

    /** One policy: the kind, its flags word, and its name in the log. */
    struct Policy
    {
        PROCESS_MITIGATION_POLICY kind;
        DWORD flags;
        const char* name;
    };

    enum class State
    {
        inEffect,
        refused,
        notAvailable
    };

    struct Outcome
    {
        /** Null for a request never made. */
        const Policy* policy = nullptr;
        State state = State::notAvailable;
        /** The system's reason for a refusal. */
        DWORD error = ERROR_SUCCESS;
    };

    using Outcomes = std::array<Outcome, 2>;

    /** Asks for each policy in turn through the call, which is null where
        this Windows lacks it. A refused policy keeps none of the others from
        being asked for.
    */
    static Outcomes apply (SetPolicy setPolicy);

    /** One log line for each request made: in effect, or not and why. */
    static juce::StringArray describe (const Outcomes& outcomes);
};
