#include "../HeldFile.h"

#include <windows.h>

namespace
{
    void* asPointer (juce::int64 handle)
    {
        return reinterpret_cast<void*> ((intptr_t) handle);
    }

    void* holdOn (const juce::File& file, HeldFile::Way way)
    {
        const auto path = file.getFullPathName().toWideCharPointer();

        if (way == HeldFile::Way::loadedAsImage)
            return reinterpret_cast<void*> (::LoadLibraryW (path));

        const auto sharing =
            way == HeldFile::Way::openSharingEverything ? FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE : (DWORD) FILE_SHARE_READ;
        const auto handle = ::CreateFileW (path, GENERIC_READ, sharing, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        return handle == INVALID_HANDLE_VALUE ? nullptr : handle;
    }
}

HeldFile::HeldFile (const juce::File& file, Way wayOfHolding) : handle ((intptr_t) holdOn (file, wayOfHolding)), way (wayOfHolding)
{
}

HeldFile::~HeldFile()
{
    if (! isHolding())
        return;

    if (way == Way::loadedAsImage)
        ::FreeLibrary (static_cast<HMODULE> (asPointer (handle)));
    else
        ::CloseHandle (asPointer (handle));
}

bool HeldFile::isHolding() const
{
    return handle != 0;
}
