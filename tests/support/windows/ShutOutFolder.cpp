#include "../ShutOutFolder.h"
#include "../Wine.h"

#include <windows.h>
#include <aclapi.h>
#include <sddl.h>

ShutOutFolder::ShutOutFolder (const juce::File& folder)
{
    // Protected, so that nothing the folder above grants comes down to it.
    PSECURITY_DESCRIPTOR descriptor = nullptr;

    if (runsUnderWine()
        || ! ::ConvertStringSecurityDescriptorToSecurityDescriptorW (L"D:P(A;OICI;FA;;;BA)(A;OICI;FA;;;SY)", SDDL_REVISION_1, &descriptor,
                                                                     nullptr))
        return;

    PACL dacl = nullptr;
    BOOL present = FALSE;
    BOOL defaulted = FALSE;
    auto path = folder.getFullPathName();

    inPlace = ::GetSecurityDescriptorDacl (descriptor, &present, &dacl, &defaulted)
              && ::SetNamedSecurityInfoW (const_cast<wchar_t*> (path.toWideCharPointer()), SE_FILE_OBJECT,
                                          DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION, nullptr, nullptr, dacl, nullptr)
                     == ERROR_SUCCESS;
    ::LocalFree (descriptor);
}

ShutOutFolder::~ShutOutFolder() = default;
