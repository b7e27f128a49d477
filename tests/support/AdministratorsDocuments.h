#pragma once

#include <juce_core/juce_core.h>

/** While it lives, the documents folder the installer proposes counts as
    the administrator's rather than the desktop user's, for the given reason,
    as it does when neither way finds the desktop user's own.

    Natively the simulation is told so through its variable. On Windows the
    installer makes that choice once, from the machine's accounts, and under
    Wine there is only one: there it is never in place.
*/
class AdministratorsDocuments
{
public:
    explicit AdministratorsDocuments (const juce::String& text);
    ~AdministratorsDocuments();

    AdministratorsDocuments (const AdministratorsDocuments&) = delete;
    AdministratorsDocuments& operator= (const AdministratorsDocuments&) = delete;

    /** False where the test cannot make the documents the administrator's. */
    bool isInPlace() const { return inPlace; }

private:
    bool inPlace = false;
};
