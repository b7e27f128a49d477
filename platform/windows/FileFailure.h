#pragma once

#include <juce_core/juce_core.h>

#include <windows.h>

/** Why a file operation failed, as the failing call itself told it: the
    Windows error and the NT status under it. Windows gives one error,
    "Access is denied.", for a deletion still pending, for a program's
    loaded image, and for an access list or Windows Security that denies the
    installer for good; only the status tells them apart.
*/
class FileFailure
{
public:
    FileFailure() = default;
    FileFailure (DWORD windowsError, LONG ntStatus) : error (windowsError), status (ntStatus) {}

    /** The failure of the call just made, read before anything else can change it. */
    static FileFailure ofLastCall();

    bool failed() const { return error != ERROR_SUCCESS; }

    /** Another program holds the file so that it can be neither deleted nor
        replaced now: opened without sharing, locked, mapped or loaded. */
    bool isHold() const;

    /** What stops the operation passes by itself (a hold, a pending
        deletion), so it is worth waiting out; a lasting denial is not. */
    bool mayPass() const;

    /** The system's words; for a lasting denial of a file in the documents
        folder, also that Windows Security may be guarding the folder, and
        how to let the installer in. */
    juce::String reason (bool inDocuments) const;

    DWORD error = ERROR_SUCCESS;
    LONG status = 0;
};
