#pragma once

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <string>

/** Gives each test fresh Windows known folders (simulated under a temporary
    root) and the installer's process-wide state as at program start.
*/
class Sandbox : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    /** The temporary folder that holds the simulated known folders. */
    juce::File root;

    /** A folder of the sandbox for the test's own files. */
    juce::File scratch;

    /** Writes a file with the given text, creating its folder. */
    static void writeFile (const juce::File& file, const juce::String& text);

    /** The file's bytes, for exact comparisons. */
    static std::string readBytes (const juce::File& file);
};
