#include "MitigationPolicies.h"
#include "SystemMessage.h"

namespace
{
    // Both policies' structures are a single word of flags, given here by
    // their documented bits.
    static_assert (sizeof (PROCESS_MITIGATION_REDIRECTION_TRUST_POLICY) == sizeof (DWORD));
    static_assert (sizeof (PROCESS_MITIGATION_IMAGE_LOAD_POLICY) == sizeof (DWORD));

    // RedirectionGuard: a junction or symbolic link made by an account
    // without administrator rights is not followed by this process, which
    // writes into folders that such an account can change.
    constexpr DWORD enforceRedirectionTrust = 1u << 0;

    // Program code is never loaded from a network share or from a file of
    // low integrity (a browser's sandbox writes those), and a library that
    // the system folder holds is taken from there before any other place.
    constexpr DWORD noRemoteImages = 1u << 0;
    constexpr DWORD noLowMandatoryLabelImages = 1u << 1;
    constexpr DWORD preferSystem32Images = 1u << 2;

    const MitigationPolicies::Policy redirectionGuard { ProcessRedirectionTrustPolicy, enforceRedirectionTrust,
                                                        "RedirectionGuard (links made by other accounts than administrators')" };
    const MitigationPolicies::Policy imageLoad { ProcessImageLoadPolicy, noRemoteImages | noLowMandatoryLabelImages | preferSystem32Images,
                                                 "Image load policy (no remote or low-integrity images, system folder first)" };

    MitigationPolicies::Outcome ask (MitigationPolicies::SetPolicy setPolicy, const MitigationPolicies::Policy& policy)
    {
        if (setPolicy == nullptr)
            return { &policy, MitigationPolicies::State::notAvailable, ERROR_SUCCESS };

        auto flags = policy.flags;

        if (setPolicy (policy.kind, &flags, sizeof (flags)) == FALSE)
            return { &policy, MitigationPolicies::State::refused, ::GetLastError() };

        return { &policy, MitigationPolicies::State::inEffect, ERROR_SUCCESS };
    }

    juce::String describeOne (const MitigationPolicies::Outcome& outcome)
    {
        const juce::String name (outcome.policy->name);

        switch (outcome.state)
        {
            case MitigationPolicies::State::inEffect: return name + ": in effect";
            case MitigationPolicies::State::refused:
                return name + ": not in effect, Windows refused it: " + SystemMessage::of (outcome.error) + " (error "
                       + juce::String ((juce::uint32) outcome.error) + ")";
            case MitigationPolicies::State::notAvailable: break;
        }

        return name + ": not available on this Windows";
    }
}

MitigationPolicies::Outcomes MitigationPolicies::apply (SetPolicy setPolicy)
{
    return { ask (setPolicy, redirectionGuard), ask (setPolicy, imageLoad) };
}

juce::StringArray MitigationPolicies::describe (const Outcomes& outcomes)
{
    juce::StringArray lines;

    for (const auto& outcome : outcomes)
    {
        if (outcome.policy != nullptr)
            lines.add (describeOne (outcome));
    }

    return lines;
}
