#include "WriteTime.h"

namespace
{
    std::filesystem::path pathOf (const juce::File& entry)
    {
        return std::filesystem::u8path (entry.getFullPathName().toStdString());
    }
}

std::filesystem::file_time_type lastWriteTime (const juce::File& entry)
{
    return std::filesystem::last_write_time (pathOf (entry));
}

bool setLastWriteTime (const juce::File& entry, std::filesystem::file_time_type time)
{
    std::error_code error;
    std::filesystem::last_write_time (pathOf (entry), time, error);
    return ! error;
}
