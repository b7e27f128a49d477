#pragma once

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <map>
#include <string>

/** Gives each test a temporary folder and fresh Windows known folders.

    Where the known folders are simulated, they live under the temporary
    root. Where they are real (on Windows, inside a test-only Wine prefix),
    the product's folders in them are removed before and after each test.
*/
class FolderSandbox : public testing::Test
{
public:
    /** Writes a file with the given text, creating its folder. */
    static void writeFile (const juce::File& file, const juce::String& text);

    /** The file's bytes, for exact comparisons. */
    static std::string readBytes (const juce::File& file);

    /** Every entry under the folder by relative path: files with their bytes,
        folders as "<folder>". Two equal results mean nothing there changed.
    */
    static std::map<juce::String, std::string> contentsOf (const juce::File& folder, int whatToFind = juce::File::findFilesAndDirectories);

protected:
    void SetUp() override;
    void TearDown() override;

    /** The test's temporary folder; it holds the simulated known folders where there are any. */
    juce::File root;

    /** A folder of the sandbox for the test's own files. */
    juce::File scratch;

private:
    void isolateKnownFolders();
    void releaseKnownFolders();
};
