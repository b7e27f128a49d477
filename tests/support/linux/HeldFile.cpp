#include "../HeldFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace
{
    // Linux lets an open file be renamed, replaced and deleted: only the
    // ways that stop that on Windows take the stand-in's lock.
    int holdOn (const juce::File& file, HeldFile::Way way)
    {
        const auto descriptor = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_CLOEXEC);

        if (descriptor >= 0 && way != HeldFile::Way::openSharingEverything && ::flock (descriptor, LOCK_SH | LOCK_NB) != 0)
        {
            ::close (descriptor);
            return -1;
        }

        return descriptor;
    }
}

HeldFile::HeldFile (const juce::File& file, Way wayOfHolding) : handle (holdOn (file, wayOfHolding)), way (wayOfHolding)
{
}

HeldFile::~HeldFile()
{
    if (isHolding())
        ::close ((int) handle);
}

bool HeldFile::isHolding() const
{
    return handle >= 0;
}
