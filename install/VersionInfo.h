#pragma once

#include <juce_core/juce_core.h>

/** A product version: four numbers and a beta mark. */
struct VersionInfo
{
    int major = 0;
    int minor = 0;
    int patch = 0;
    int build = 0;
    bool isBeta = false;

    /** None of the four numbers is above zero; the beta mark does not count. */
    bool isEmpty() const noexcept;

    /** "major.minor.patch", ".build" when there is one, " (Beta)" when marked; empty for an empty version. */
    juce::String toString() const;

    /** Ordered by the four numbers only; the beta mark plays no part. */
    bool operator<(const VersionInfo& other) const noexcept;
    bool operator> (const VersionInfo& other) const noexcept;
    bool operator== (const VersionInfo& other) const noexcept;
    bool operator!= (const VersionInfo& other) const noexcept;
};

VersionInfo parseVersion (const juce::String& text);
