#include "../NewFile.h"
#include "SystemMessage.h"

#include <windows.h>

// The system's random source, exported by advapi32 (a KnownDLL) under this
// name since Windows XP.
extern "C" BOOLEAN WINAPI SystemFunction036 (PVOID buffer, ULONG length);

struct NewFile::Handle
{
    HANDLE file = INVALID_HANDLE_VALUE;
};

namespace
{
    juce::Result systemFailure()
    {
        return juce::Result::fail (SystemMessage::of (::GetLastError()));
    }
}

NewFile::NewFile (const juce::File& file) : handle (std::make_unique<Handle>()), made (juce::Result::ok())
{
    // CREATE_NEW fails on any entry of the name, a link among them.
    handle->file = ::CreateFileW (file.getFullPathName().toWideCharPointer(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);

    if (handle->file == INVALID_HANDLE_VALUE)
        made = systemFailure();
}

NewFile::~NewFile()
{
    if (handle->file != INVALID_HANDLE_VALUE)
        ::CloseHandle (handle->file);
}

juce::Result NewFile::status() const
{
    return made;
}

juce::Result NewFile::write (const void* data, size_t size)
{
    for (auto* bytes = static_cast<const char*> (data); size > 0;)
    {
        DWORD wrote = 0;
        const auto chunk = (DWORD) juce::jmin (size, (size_t) 1 << 30);

        if (! ::WriteFile (handle->file, bytes, chunk, &wrote, nullptr))
            return systemFailure();

        if (wrote == 0)
        {
            ::SetLastError (ERROR_DISK_FULL);
            return systemFailure();
        }

        bytes += wrote;
        size -= wrote;
    }

    return juce::Result::ok();
}

juce::Result NewFile::flush()
{
    return ::FlushFileBuffers (handle->file) ? juce::Result::ok() : systemFailure();
}

juce::uint64 NewFile::unpredictableNumber()
{
    juce::uint64 number = 0;
    ::SystemFunction036 (&number, sizeof (number));
    return number;
}
