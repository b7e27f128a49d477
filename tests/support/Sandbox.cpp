#include "Sandbox.h"

#include "app/InstallingFlag.h"
#include "environment/Environment.h"
#include "environment/Log.h"

void Sandbox::SetUp()
{
    root = juce::File::createTempFile ("quibor-sandbox");
    ASSERT_TRUE (root.createDirectory().wasOk());
    scratch = root.getChildFile ("scratch");
    ASSERT_TRUE (scratch.createDirectory().wasOk());

    isolateKnownFolders();

    Environment::reset();
    resetLogForTesting();
    isInstalling = false;
}

void Sandbox::TearDown()
{
    // Read-only files left by a test must not keep the sandbox from going.
    root.setReadOnly (false, true);
    root.deleteRecursively();
    releaseKnownFolders();
}

void Sandbox::writeFile (const juce::File& file, const juce::String& text)
{
    ASSERT_TRUE (file.getParentDirectory().createDirectory().wasOk());
    ASSERT_TRUE (file.replaceWithText (text, false, false, nullptr));
}

std::string Sandbox::readBytes (const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData (block);
    return { static_cast<const char*> (block.getData()), block.getSize() };
}

std::map<juce::String, std::string> Sandbox::contentsOf (const juce::File& folder, int whatToFind)
{
    std::map<juce::String, std::string> contents;

    for (const auto& entry : juce::RangedDirectoryIterator (folder, true, "*", whatToFind))
        contents[entry.getFile().getRelativePathFrom (folder)] = entry.isDirectory() ? std::string ("<folder>")
                                                                                      : readBytes (entry.getFile());

    return contents;
}
