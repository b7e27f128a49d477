#include "../AdministratorsDocuments.h"

AdministratorsDocuments::AdministratorsDocuments (const juce::String&)
{
}

AdministratorsDocuments::~AdministratorsDocuments() = default;
