#include "Sandbox.h"

#include "app/InstallingFlag.h"
#include "environment/Environment.h"
#include "environment/Log.h"

#include <cstdlib>

void Sandbox::SetUp()
{
    root = juce::File::createTempFile ("quibor-sandbox");
    ASSERT_TRUE (root.createDirectory().wasOk());
    scratch = root.getChildFile ("scratch");
    ASSERT_TRUE (scratch.createDirectory().wasOk());

    ::setenv ("QUIBOR_WINDOWS_ROOT", root.getFullPathName().toRawUTF8(), 1);

    Environment::reset();
    resetLogForTesting();
    isInstalling = false;
}

void Sandbox::TearDown()
{
    // Read-only files left by a test must not keep the sandbox from going.
    root.setReadOnly (false, true);
    root.deleteRecursively();
    ::unsetenv ("QUIBOR_WINDOWS_ROOT");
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
