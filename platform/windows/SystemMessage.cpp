#include "SystemMessage.h"

#include <iterator>

namespace
{
    // ERROR_UNTRUSTED_MOUNT_POINT, which older SDK headers lack.
    constexpr DWORD untrustedMountPoint = 448;
}

juce::String SystemMessage::of (DWORD error)
{
    wchar_t text[512] = {};
    ::FormatMessageW (FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error,
                      MAKELANGID (LANG_NEUTRAL, SUBLANG_DEFAULT), text, (DWORD) std::size (text), nullptr);
    auto message = juce::String (text).trim();

    if (error == untrustedMountPoint)
        message << (message.isEmpty() ? "" : "\n")
                << "A folder on this path is a link that an account without administrator rights made, and Windows does not "
                   "let the installer follow it. Remove the link, or choose a folder that is not reached through one, then "
                   "install again.";

    return message;
}
