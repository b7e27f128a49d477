#include "VersionInfo.h"

#include <cstdlib>
#include <tuple>

namespace
{
    auto numbersOf (const VersionInfo& version) noexcept
    {
        return std::make_tuple (version.major, version.minor, version.patch, version.build);
    }

    /** A number part; a trailing "b" in either case marks a beta. */
    int parseNumberPart (const juce::String& part, bool& isBeta)
    {
        if (part.endsWithIgnoreCase ("b"))
        {
            isBeta = true;
            return std::atoi (part.dropLastCharacters (1).toRawUTF8());
        }

        return std::atoi (part.toRawUTF8());
    }
}

bool VersionInfo::isEmpty() const noexcept
{
    return major <= 0 && minor <= 0 && patch <= 0 && build <= 0;
}

juce::String VersionInfo::toString() const
{
    if (isEmpty())
        return {};

    auto text = juce::String (major) + "." + juce::String (minor) + "." + juce::String (patch);

    if (build >= 1)
        text << "." << build;

    if (isBeta)
        text << " (Beta)";

    return text;
}

bool VersionInfo::operator<(const VersionInfo& other) const noexcept
{
    return numbersOf (*this) < numbersOf (other);
}
bool VersionInfo::operator> (const VersionInfo& other) const noexcept
{
    return other < *this;
}
bool VersionInfo::operator== (const VersionInfo& other) const noexcept
{
    return numbersOf (*this) == numbersOf (other);
}
bool VersionInfo::operator!= (const VersionInfo& other) const noexcept
{
    return ! (*this == other);
}

VersionInfo parseVersion (const juce::String& text)
{
    VersionInfo version;

    if (text.isEmpty())
        return version;

    juce::StringArray parts;
    parts.addTokens (text, ".", "");

    if (parts.size() < 3)
        return version;

    version.major = std::atoi (parts[0].toRawUTF8());
    version.minor = std::atoi (parts[1].toRawUTF8());
    version.patch = parseNumberPart (parts[2], version.isBeta);

    if (parts.size() > 3)
        version.build = parseNumberPart (parts[3], version.isBeta);

    return version;
}
