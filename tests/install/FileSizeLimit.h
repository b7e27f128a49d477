#pragma once

#include <juce_core/juce_core.h>

/** While it lives, files that the test process writes cannot grow beyond a
    size, as when the disk is full. Not every system offers such a limit.
*/
class FileSizeLimit
{
public:
    explicit FileSizeLimit (juce::int64 bytes);
    ~FileSizeLimit();

    static bool isAvailable();

private:
    bool active = false;
    juce::int64 previous = 0;
};
