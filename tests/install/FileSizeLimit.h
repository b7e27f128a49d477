#pragma once

#include <juce_core/juce_core.h>

/** While it lives, files that the test process writes cannot grow beyond a
    size, as when the disk is full. Where the system offers no such limit,
    isActive is false and the test skips itself.
*/
class FileSizeLimit
{
public:
    explicit FileSizeLimit (juce::int64 bytes);
    ~FileSizeLimit();

    bool isActive() const;

private:
    bool active = false;
    juce::int64 previous = 0;
};
