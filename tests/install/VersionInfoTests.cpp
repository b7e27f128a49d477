#include "install/VersionInfo.h"

#include <gtest/gtest.h>

namespace
{
    struct ParseCase
    {
        const char* text;
        int major, minor, patch, build;
        bool isBeta;
        const char* printed;
    };

    const ParseCase parseCases[] = {
        { "1.3.29", 1, 3, 29, 0, false, "1.3.29" },
        { "1.3.29.0", 1, 3, 29, 0, false, "1.3.29" },
        { "1.3.29.1", 1, 3, 29, 1, false, "1.3.29.1" },
        { "2.0.0.5b", 2, 0, 0, 5, true, "2.0.0.5 (Beta)" },
        { "1.4.0B", 1, 4, 0, 0, true, "1.4.0 (Beta)" },
        { "1.4", 0, 0, 0, 0, false, "" },
        { "0.0.0", 0, 0, 0, 0, false, "" },
        { "", 0, 0, 0, 0, false, "" },
        { "1.3.x", 1, 3, 0, 0, false, "1.3.0" },
        { "1. 3. 29", 1, 3, 29, 0, false, "1.3.29" },
        { "1..3", 1, 0, 3, 0, false, "1.0.3" },
        { "1.3.29.4.7", 1, 3, 29, 4, false, "1.3.29.4" },
        { "0.0.0b", 0, 0, 0, 0, true, "" },
        { "-1.2.3", -1, 2, 3, 0, false, "-1.2.3" },
        { "1.2.3rc", 1, 2, 3, 0, false, "1.2.3" },
    };
}

TEST (VersionInfo, ParsesAndPrintsTheTableOfTexts)
{
    for (const auto& c : parseCases)
    {
        const auto version = parseVersion (c.text);
        SCOPED_TRACE (c.text);

        EXPECT_EQ (version.major, c.major);
        EXPECT_EQ (version.minor, c.minor);
        EXPECT_EQ (version.patch, c.patch);
        EXPECT_EQ (version.build, c.build);
        EXPECT_EQ (version.isBeta, c.isBeta);
        EXPECT_EQ (version.toString(), juce::String (c.printed));
    }
}

TEST (VersionInfo, OrderUsesTheFourNumbersAndIgnoresTheBetaMark)
{
    const auto release = parseVersion ("1.3.29");
    const auto beta = parseVersion ("1.3.29b");

    EXPECT_TRUE (parseVersion ("1.3.29.1") > release);
    EXPECT_FALSE (beta > release);
    EXPECT_FALSE (release > beta);
    EXPECT_TRUE (release == beta);
    EXPECT_TRUE (parseVersion ("1.10.0") > parseVersion ("1.9.99"));
    EXPECT_TRUE (parseVersion ("2.0.0") > parseVersion ("1.99.99.99"));
    EXPECT_TRUE (VersionInfo() < release);
}
