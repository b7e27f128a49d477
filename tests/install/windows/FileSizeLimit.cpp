#include "../FileSizeLimit.h"

// Windows has no per-process limit on file sizes.
FileSizeLimit::FileSizeLimit (juce::int64)
{
}

FileSizeLimit::~FileSizeLimit() = default;

bool FileSizeLimit::isAvailable()
{
    return false;
}
