#include "../NewFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

struct NewFile::Handle
{
    int descriptor = -1;
};

namespace
{
    juce::Result systemFailure()
    {
        return juce::Result::fail (std::strerror (errno));
    }
}

NewFile::NewFile (const juce::File& file) : handle (std::make_unique<Handle>()), made (juce::Result::ok())
{
    handle->descriptor = ::open (file.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);

    if (handle->descriptor < 0)
        made = systemFailure();
}

NewFile::~NewFile()
{
    if (handle->descriptor >= 0)
        ::close (handle->descriptor);
}

juce::Result NewFile::status() const
{
    return made;
}

juce::Result NewFile::write (const void* data, size_t size)
{
    for (auto* bytes = static_cast<const char*> (data); size > 0;)
    {
        const auto wrote = ::write (handle->descriptor, bytes, size);

        if (wrote < 0 && errno == EINTR)
            continue;

        if (wrote <= 0)
            return systemFailure();

        bytes += wrote;
        size -= (size_t) wrote;
    }

    return juce::Result::ok();
}

juce::Result NewFile::flush()
{
    return ::fsync (handle->descriptor) == 0 ? juce::Result::ok() : systemFailure();
}

juce::uint64 NewFile::unpredictableNumber()
{
    juce::uint64 number = 0;

    while (::getrandom (&number, sizeof (number), 0) != (ssize_t) sizeof (number))
        jassert (errno == EINTR);

    return number;
}
