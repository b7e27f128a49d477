#include "FileFailure.h"
#include "SystemMessage.h"

namespace
{
    // NT statuses, which the SDK keeps in headers of the driver kit.
    constexpr LONG deletePending = (LONG) 0xC0000056;
    constexpr LONG cannotDelete = (LONG) 0xC0000121;

    LONG lastNtStatus()
    {
        using RtlGetLastNtStatus = LONG (WINAPI*)();
        static const auto read = []
        {
            const auto ntdll = ::GetModuleHandleW (L"ntdll.dll");
            return ntdll != nullptr ? reinterpret_cast<RtlGetLastNtStatus> (
                       reinterpret_cast<void (*)()> (::GetProcAddress (ntdll, "RtlGetLastNtStatus")))
                                    : nullptr;
        }();

        return read != nullptr ? read() : 0;
    }
}

FileFailure FileFailure::ofLastCall()
{
    const auto error = ::GetLastError();
    return { error, lastNtStatus() };
}

bool FileFailure::isHold() const
{
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION || error == ERROR_USER_MAPPED_FILE;
}

bool FileFailure::mayPass() const
{
    // A scanner that is done with a file may leave its deletion pending for
    // a moment; a host's loaded plug-in is let go when the host unloads it.
    return isHold() || (error == ERROR_ACCESS_DENIED && (status == deletePending || status == cannotDelete));
}

juce::String FileFailure::reason (bool inDocuments) const
{
    auto text = SystemMessage::of (error);

    if (inDocuments && error == ERROR_ACCESS_DENIED && ! mayPass())
        text << "\n\nWindows Security may be keeping programs out of your Documents (controlled folder access). "
                "To let the installer in, open Windows Security, Virus & threat protection, Manage ransomware protection, "
                "Allow an app through Controlled folder access, and add the installer; then install again.";

    return text;
}
