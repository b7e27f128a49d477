#include "install/InstallSettings.h"
#include "install/string_exception.h"

#include <gtest/gtest.h>

TEST (InstallSettings, StartsWithTheInitialValues)
{
    const InstallSettings settings;

    EXPECT_EQ (settings.dataLocation, 1);

    for (const auto* version :
         { &settings.installedVersion, &settings.newVersion, &settings.installedVersionUser, &settings.installedVersionCommon })
    {
        EXPECT_TRUE (version->isEmpty());
        EXPECT_FALSE (version->isBeta);
    }

    for (const auto* text : { &settings.maxPath, &settings.vst3Path, &settings.dataPath, &settings.errorMessage })
        EXPECT_TRUE (text->isEmpty());

    EXPECT_FALSE (settings.vst3PathValid);
    EXPECT_FALSE (settings.maxPathValid);
    EXPECT_TRUE (settings.overwriteConfirmed);
    EXPECT_FALSE (settings.installSucceeded);
}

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
