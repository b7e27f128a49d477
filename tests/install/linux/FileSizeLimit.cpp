#include "../FileSizeLimit.h"

#include <csignal>
#include <sys/resource.h>

FileSizeLimit::FileSizeLimit (juce::int64 bytes)
{
    // Without this the process is killed at the limit instead of seeing a failed write.
    std::signal (SIGXFSZ, SIG_IGN);

    rlimit limit {};
    if (::getrlimit (RLIMIT_FSIZE, &limit) != 0)
        return;

    previous = (juce::int64) limit.rlim_cur;
    limit.rlim_cur = (rlim_t) bytes;
    active = ::setrlimit (RLIMIT_FSIZE, &limit) == 0;
}

FileSizeLimit::~FileSizeLimit()
{
    if (! active)
        return;

    rlimit limit {};
    ::getrlimit (RLIMIT_FSIZE, &limit);
    limit.rlim_cur = (rlim_t) previous;
    ::setrlimit (RLIMIT_FSIZE, &limit);
}

bool FileSizeLimit::isAvailable()
{
    return true;
}
