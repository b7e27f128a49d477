#include "FolderSandbox.h"

void FolderSandbox::SetUp()
{
    root = juce::File::createTempFile ("quibor-sandbox");
    ASSERT_TRUE (root.createDirectory().wasOk());
    scratch = root.getChildFile ("scratch");
    ASSERT_TRUE (scratch.createDirectory().wasOk());

    isolateKnownFolders();
}

void FolderSandbox::TearDown()
{
    // Read-only files left by a test must not keep the sandbox from going.
    root.setReadOnly (false, true);
    root.deleteRecursively();
    releaseKnownFolders();
}

void FolderSandbox::writeFile (const juce::File& file, const juce::String& text)
{
    ASSERT_TRUE (file.getParentDirectory().createDirectory().wasOk());
    ASSERT_TRUE (file.replaceWithText (text, false, false, nullptr));
}

std::string FolderSandbox::readBytes (const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData (block);
    return { static_cast<const char*> (block.getData()), block.getSize() };
}

std::map<juce::String, std::string> FolderSandbox::contentsOf (const juce::File& folder, int whatToFind)
{
    std::map<juce::String, std::string> contents;

    for (const auto& entry : juce::RangedDirectoryIterator (folder, true, "*", whatToFind))
        contents[entry.getFile().getRelativePathFrom (folder)] =
            entry.isDirectory() ? std::string ("<folder>") : readBytes (entry.getFile());

    return contents;
}
