#include "../HeldFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

HeldFile::HeldFile (const juce::File& file) : handle (::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_CLOEXEC))
{
    if (handle >= 0 && ::flock ((int) handle, LOCK_SH | LOCK_NB) != 0)
    {
        ::close ((int) handle);
        handle = -1;
    }
}

HeldFile::~HeldFile()
{
    if (handle >= 0)
        ::close ((int) handle);
}

bool HeldFile::isHolding() const
{
    return handle >= 0;
}
