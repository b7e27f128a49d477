#include "WriteTime.h"

std::filesystem::file_time_type lastWriteTime (const juce::File& entry)
{
    return std::filesystem::last_write_time (std::filesystem::u8path (entry.getFullPathName().toStdString()));
}

bool waitUntilStampsPass (std::filesystem::file_time_type stamp, const juce::File& probe)
{
    const auto deadline = juce::Time::getMillisecondCounter() + 10000;

    while (! probe.replaceWithText ("now") || lastWriteTime (probe) <= stamp)
    {
        if (juce::Time::getMillisecondCounter() > deadline)
            return false;

        juce::Thread::sleep (1);
    }

    return true;
}
