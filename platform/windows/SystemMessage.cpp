#include "SystemMessage.h"

#include <iterator>

juce::String SystemMessage::of (DWORD error)
{
    wchar_t text[512] = {};
    ::FormatMessageW (FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error,
                      MAKELANGID (LANG_NEUTRAL, SUBLANG_DEFAULT), text, (DWORD) std::size (text), nullptr);
    return juce::String (text).trim();
}
