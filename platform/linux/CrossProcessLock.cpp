#include "../CrossProcessLock.h"
#include "../AnsweringPause.h"
#include "../KnownFolders.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace
{
    // How often a waiting holder asks again; the holder's stages take milliseconds.
    constexpr int retryMilliseconds = 10;

    /** The lock is a name in the abstract socket namespace: nothing on the
        disk to be left behind, and the kernel frees it with the process.
    */
    juce::String abstractName (const juce::String& name)
    {
        const auto root = KnownFolders::simulationRoot().getFullPathName();
        return name + "@" + juce::String::toHexString (root.hashCode64());
    }

    /** A socket bound to the name, or -1 with errno set when the name is taken or binding failed. */
    int bindTo (const juce::String& name)
    {
        // Not handed down to child processes, which would keep the lock after us.
        const auto socketHandle = ::socket (AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);

        if (socketHandle < 0)
            return -1;

        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        const auto bytes = std::min (name.getNumBytesAsUTF8(), sizeof (address.sun_path) - 1);
        std::memcpy (address.sun_path + 1, name.toRawUTF8(), bytes);
        const auto length = static_cast<socklen_t> (offsetof (sockaddr_un, sun_path) + 1 + bytes);

        if (::bind (socketHandle, reinterpret_cast<const sockaddr*> (&address), length) == 0)
            return socketHandle;

        const auto error = errno;
        ::close (socketHandle);
        errno = error;
        return -1;
    }
}

struct CrossProcessLock::Holder
{
    explicit Holder (int boundSocket) : socketHandle (boundSocket) {}
    ~Holder() { ::close (socketHandle); }

    const int socketHandle;
};

CrossProcessLock::CrossProcessLock (const juce::String& name, int timeoutMilliseconds)
{
    const auto fullName = abstractName (name);
    const auto deadline = juce::Time::getMillisecondCounterHiRes() + juce::jmax (0, timeoutMilliseconds);

    for (;;)
    {
        const auto bound = bindTo (fullName);

        if (bound >= 0)
        {
            holder = std::make_unique<Holder> (bound);
            return;
        }

        if (errno != EADDRINUSE || juce::Time::getMillisecondCounterHiRes() >= deadline)
            return;

        AnsweringPause::wait (retryMilliseconds);
    }
}

CrossProcessLock::~CrossProcessLock() = default;
