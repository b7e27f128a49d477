#include "Junction.h"

#include <windows.h>
#include <winioctl.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace
{
    // A mount point's reparse data as Windows documents it: this header, then
    // the name Windows follows and the name it shows, one after the other,
    // each ending in a null that the lengths leave out. Offsets and lengths
    // count bytes from the end of the header.
    struct MountPointHeader
    {
        std::uint32_t tag;
        std::uint16_t dataLength; // all that follows the first eight bytes
        std::uint16_t reserved;
        std::uint16_t substituteNameOffset;
        std::uint16_t substituteNameLength;
        std::uint16_t printNameOffset;
        std::uint16_t printNameLength;
    };

    static_assert (sizeof (MountPointHeader) == 16);

    constexpr std::size_t dataHeaderBytes = 8;

    std::vector<char> mountPointData (const juce::File& target)
    {
        // Windows follows the NT form of the path; the plain one is for show.
        const std::wstring printName = target.getFullPathName().toWideCharPointer();
        const std::wstring substituteName = L"\\??\\" + printName;
        const auto substituteBytes = substituteName.size() * sizeof (wchar_t);
        const auto printBytes = printName.size() * sizeof (wchar_t);

        MountPointHeader header {};
        header.tag = IO_REPARSE_TAG_MOUNT_POINT;
        header.substituteNameOffset = 0;
        header.substituteNameLength = (std::uint16_t) substituteBytes;
        header.printNameOffset = (std::uint16_t) (substituteBytes + sizeof (wchar_t));
        header.printNameLength = (std::uint16_t) printBytes;

        std::vector<char> data (sizeof (header) + substituteBytes + printBytes + 2 * sizeof (wchar_t), 0);
        header.dataLength = (std::uint16_t) (data.size() - dataHeaderBytes);

        std::memcpy (data.data(), &header, sizeof (header));
        std::memcpy (data.data() + sizeof (header), substituteName.data(), substituteBytes);
        std::memcpy (data.data() + sizeof (header) + header.printNameOffset, printName.data(), printBytes);
        return data;
    }

    bool setMountPoint (const juce::File& folder, const juce::File& target)
    {
        const auto handle = ::CreateFileW (folder.getFullPathName().toWideCharPointer(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                           FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);

        if (handle == INVALID_HANDLE_VALUE)
            return false;

        auto data = mountPointData (target);
        DWORD returned = 0;
        const auto set =
            ::DeviceIoControl (handle, FSCTL_SET_REPARSE_POINT, data.data(), (DWORD) data.size(), nullptr, 0, &returned, nullptr);
        ::CloseHandle (handle);
        return set != FALSE;
    }

    bool isReparsePoint (const juce::File& path)
    {
        const auto attributes = ::GetFileAttributesW (path.getFullPathName().toWideCharPointer());
        return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    }
}

bool makeJunction (const juce::File& target, const juce::File& link)
{
    if (! ::CreateDirectoryW (link.getFullPathName().toWideCharPointer(), nullptr))
        return false;

    // Wine 8 answers ERROR_NOT_SUPPORTED to setting a reparse point.
    if (setMountPoint (link, target) && isReparsePoint (link))
        return true;

    ::RemoveDirectoryW (link.getFullPathName().toWideCharPointer());
    return false;
}
