/*
 * Tells whether the desktop's user could add a file to a folder, by checking the folder's security
 * descriptor against a token instead of trying a write. desktopUserMayWrite gathers the accounts,
 * the process's token and the descriptor, then gives DesktopUserWriteAccess::decide the kind of
 * account and three callables: a check with the desktop user's token, a check with the process's
 * own token, and a comparison of owners. The callables refer to its local variables, so they can
 * run only while decide is running.
 */
#include "../FolderAccess.h"
#include "../DesktopUserWriteAccess.h"
#include "DesktopUser.h"

#include <sddl.h>

#include <optional>
#include <vector>

namespace
{
    using SecurityDescriptor = std::vector<BYTE>;

    // Empty when the folder's security cannot be read; no token is then
    // granted anything.
    SecurityDescriptor securityOf (const juce::File& folder)
    {
        const auto path = folder.getFullPathName();
        // AccessCheck refuses a descriptor without owner and group, so the access list alone would
        // not do.
        constexpr SECURITY_INFORMATION parts = OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION;
        // The first call has no buffer and is expected to fail; it is made for the size alone. A
        // size still at 0 means that the security could not be read at all.
        DWORD size = 0;
        ::GetFileSecurityW (path.toWideCharPointer(), parts, nullptr, 0, &size);

        if (size == 0)
            return {};

        SecurityDescriptor descriptor (size);

        if (! ::GetFileSecurityW (path.toWideCharPointer(), parts, descriptor.data(), size, &size))
            return {};

        return descriptor;
    }

    // Takes its own copy because the Windows calls want a pointer to non-const data.
    bool grantsAddFile (SecurityDescriptor descriptor, HANDLE token)
    {
        if (descriptor.empty())
            return false;

        GENERIC_MAPPING mapping { FILE_GENERIC_READ, FILE_GENERIC_WRITE, FILE_GENERIC_EXECUTE, FILE_ALL_ACCESS };
        // AccessCheck accepts no generic rights. FILE_ADD_FILE is a specific one, so the mapping
        // leaves it as it is.
        DWORD wanted = FILE_ADD_FILE;
        ::MapGenericMask (&wanted, &mapping);
        PRIVILEGE_SET privileges {};
        DWORD privilegesSize = sizeof (privileges);
        DWORD granted = 0;
        BOOL allowed = FALSE;

        // The return value says only that the check could be carried out; the verdict is in
        // allowed, so both must hold.
        return ::AccessCheck (descriptor.data(), token, wanted, &mapping, &privileges, &privilegesSize, &granted, &allowed)
               && allowed != FALSE;
    }

    // AccessCheck asks about an impersonation token, never a process's
    // primary one; identification is the least level it takes.
    WindowsHandle forAccessCheck (const WindowsHandle& token)
    {
        HANDLE duplicate = nullptr;

        if (token.get() == nullptr || ! ::DuplicateToken (token.get(), SecurityIdentification, &duplicate))
            return {};

        return WindowsHandle (duplicate);
    }

    WindowsHandle processToken()
    {
        HANDLE token = nullptr;

        // Querying serves isElevated and linkedToken, duplicating serves forAccessCheck; without
        // either right those calls fail on this token.
        if (! ::OpenProcessToken (::GetCurrentProcess(), TOKEN_QUERY | TOKEN_DUPLICATE, &token))
            return {};

        return WindowsHandle (token);
    }

    bool isElevated (const WindowsHandle& token)
    {
        TOKEN_ELEVATION elevation {};
        DWORD size = 0;
        return token.get() != nullptr && ::GetTokenInformation (token.get(), TokenElevation, &elevation, sizeof (elevation), &size)
               && elevation.TokenIsElevated != 0;
    }

    // The account's filtered token from before elevation, as a standard
    // user's; Windows hands it out at identification level, which is enough.
    WindowsHandle linkedToken (const WindowsHandle& token)
    {
        TOKEN_LINKED_TOKEN linked {};
        DWORD size = 0;

        if (! ::GetTokenInformation (token.get(), TokenLinkedToken, &linked, sizeof (linked), &size))
            return {};

        return WindowsHandle (linked.LinkedToken);
    }

    WindowsHandle shellsToken()
    {
        // Filled by the call but not used here: a null token is enough for checkedWith to report
        // that it could not ask.
        DWORD error = ERROR_SUCCESS;
        return forAccessCheck (DesktopUser::impersonationToken (::GetShellWindow(), error));
    }

    // Empty means that there was no token to ask with, false that the token was refused. A
    // descriptor that could not be read counts as false, since grantsAddFile turns it down.
    std::optional<bool> checkedWith (const WindowsHandle& token, const SecurityDescriptor& descriptor)
    {
        if (token.get() == nullptr)
            return {};

        return grantsAddFile (descriptor, token.get());
    }

    juce::String ownerOf (SecurityDescriptor descriptor)
    {
        PSID owner = nullptr;
        BOOL defaulted = FALSE;
        LPWSTR text = nullptr;

        // The owner points into the descriptor's own bytes, so it is turned into text while this
        // copy exists. A descriptor may also name no owner, in which case the call succeeds with a
        // null pointer.
        if (descriptor.empty() || ! ::GetSecurityDescriptorOwner (descriptor.data(), &owner, &defaulted) || owner == nullptr
            || ! ::ConvertSidToStringSidW (owner, &text))
            return {};

        const juce::String sid (text);
        ::LocalFree (text);
        return sid;
    }
}

bool FolderAccess::desktopUserMayWrite (const juce::File& folder)
{
    using Account = DesktopUserWriteAccess::Account;

    static const auto accounts = DesktopUser::find (::GetShellWindow());
    const auto another = DesktopUser::isAnotherAccount (accounts);
    const auto ownToken = processToken();
    const auto descriptor = securityOf (folder);

    // A process token that could not be opened counts as not elevated and gives Account::own; the
    // check with that token then answers false through value_or.
    return DesktopUserWriteAccess::decide ({ another                 ? Account::another
                                             : isElevated (ownToken) ? Account::ownElevated
                                                                     : Account::own,
                                             [&] { return checkedWith (another ? shellsToken() : linkedToken (ownToken), descriptor); },
                                             [&] { return checkedWith (forAccessCheck (ownToken), descriptor).value_or (false); },
                                             [&] { return ownerOf (descriptor) == accounts.shellUser; } });
}
