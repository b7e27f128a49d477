#include "platform/PathComparison.h"

#include <gtest/gtest.h>

namespace
{
    struct PathCase
    {
        const char* name;
        const char* first;
        const char* second;
        bool same;
    };

    std::ostream& operator<< (std::ostream& stream, const PathCase& pathCase)
    {
        return stream << pathCase.name;
    }

    const PathCase pathCases[] = {
        { "identical", "C:\\ProgramData\\Tessarove\\Quibor", "C:\\ProgramData\\Tessarove\\Quibor", true },
        { "asciiCase", "C:\\ProgramData\\Tessarove\\Quibor", "c:\\programdata\\TESSAROVE\\quibor", true },
        // The C runtime's "C" locale folds ASCII only; the file system folds every letter.
        { "accentedCase", "C:\\Users\\J\xc3\xb6rg\\AppData\\Roaming\\Tessarove\\Quibor",
          "C:\\USERS\\J\xc3\x96RG\\APPDATA\\ROAMING\\TESSAROVE\\QUIBOR", true },
        { "otherFolder", "C:\\ProgramData\\Tessarove\\Quibor", "C:\\Users\\Jo\\AppData\\Roaming\\Tessarove\\Quibor", false },
        { "longerName", "C:\\ProgramData\\Tessarove\\Quibor", "C:\\ProgramData\\Tessarove\\Quibor2", false },
        { "differentLetter", "C:\\Users\\J\xc3\xb6rg", "C:\\Users\\Jorg", false },
    };

    class WindowsPathComparison : public testing::TestWithParam<PathCase>
    {};
}

TEST_P (WindowsPathComparison, IgnoresLetterCaseOnly)
{
    const auto& param = GetParam();
    const juce::File first (juce::String::fromUTF8 (param.first));
    const juce::File second (juce::String::fromUTF8 (param.second));

    EXPECT_EQ (PathComparison::samePath (first, second), param.same);
    EXPECT_EQ (PathComparison::samePath (second, first), param.same);
}

INSTANTIATE_TEST_SUITE_P (Paths, WindowsPathComparison, testing::ValuesIn (pathCases),
                          [] (const auto& testCase) { return std::string (testCase.param.name); });
