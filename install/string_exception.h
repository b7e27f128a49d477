#pragma once

#include <juce_core/juce_core.h>

#include <exception>

/** The installer's own exception: one text, handed on to the user as it is. */
class string_exception : public std::exception
{
public:
    explicit string_exception (juce::String text);

    ~string_exception() override;
    const char* what() const noexcept override;

private:
    juce::String message;
};
