#include "string_exception.h"

string_exception::string_exception (juce::String text) : message (std::move (text))
{
}

string_exception::~string_exception() = default;

const char* string_exception::what() const noexcept
{
    return message.toRawUTF8();
}
