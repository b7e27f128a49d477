#include "../AdministratorsDocuments.h"

#include <cstdlib>

namespace
{
    constexpr auto fallbackVariable = "QUIBOR_SIMULATED_DOCUMENTS_FALLBACK";
}

AdministratorsDocuments::AdministratorsDocuments (const juce::String& text)
{
    inPlace = ::setenv (fallbackVariable, text.toRawUTF8(), 1) == 0;
}

AdministratorsDocuments::~AdministratorsDocuments()
{
    ::unsetenv (fallbackVariable);
}
