#include "install/string_exception.h"

#include <gtest/gtest.h>

TEST (StringException, KeepsItsTextAsUtf8AcrossCopiesAndCatchAsStdException)
{
    const auto text = juce::String::fromUTF8 ("Couldn't delete existing file:\nC:\\Users\\J\xc3\xb6rg\\Quibor.vst3");

    try
    {
        const string_exception original (text);
        const auto copy = original;
        throw copy;
    }
    catch (const std::exception& e)
    {
        EXPECT_EQ (juce::String::fromUTF8 (e.what()), text);
    }
}
