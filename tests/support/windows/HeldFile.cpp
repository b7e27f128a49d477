#include "../HeldFile.h"

#include <windows.h>

namespace
{
    HANDLE asHandle (juce::int64 handle)
    {
        return reinterpret_cast<HANDLE> ((intptr_t) handle);
    }
}

HeldFile::HeldFile (const juce::File& file)
    : handle ((intptr_t)::CreateFileW (file.getFullPathName().toWideCharPointer(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                       FILE_ATTRIBUTE_NORMAL, nullptr))
{
}

HeldFile::~HeldFile()
{
    if (isHolding())
        ::CloseHandle (asHandle (handle));
}

bool HeldFile::isHolding() const
{
    return asHandle (handle) != INVALID_HANDLE_VALUE;
}
