#include "DesktopUser.h"

#include <sddl.h>

#include <utility>
#include <vector>

namespace
{
    juce::String userOf (HANDLE token)
    {
        DWORD size = 0;
        ::GetTokenInformation (token, TokenUser, nullptr, 0, &size);

        if (size == 0)
            return {};

        std::vector<BYTE> buffer (size);

        if (! ::GetTokenInformation (token, TokenUser, buffer.data(), size, &size))
            return {};

        LPWSTR text = nullptr;

        if (! ::ConvertSidToStringSidW (reinterpret_cast<const TOKEN_USER*> (buffer.data())->User.Sid, &text))
            return {};

        const juce::String sid (text);
        ::LocalFree (text);
        return sid;
    }

    juce::String processUser()
    {
        HANDLE token = nullptr;

        if (! ::OpenProcessToken (::GetCurrentProcess(), TOKEN_QUERY, &token))
            return {};

        const WindowsHandle owned (token);
        return userOf (owned.get());
    }

    // Another account's process opens only with the debug privilege, which
    // an elevated administrator holds but has not enabled. It is enabled
    // while the shell's process and token are opened, and no longer; its
    // token is guarded by its own access list, which the privilege does not
    // pass.
    class DebugPrivilege
    {
    public:
        DebugPrivilege()
        {
            HANDLE token = nullptr;

            if (! ::OpenProcessToken (::GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token))
                return;

            ownToken = WindowsHandle (token);
            TOKEN_PRIVILEGES enabled {};
            enabled.PrivilegeCount = 1;
            enabled.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
            DWORD size = 0;

            // Only what was changed is recorded in previous, so putting it back
            // leaves a privilege that was already enabled as it was.
            if (! ::LookupPrivilegeValueW (nullptr, L"SeDebugPrivilege", &enabled.Privileges[0].Luid)
                || ! ::AdjustTokenPrivileges (ownToken.get(), FALSE, &enabled, sizeof (previous), &previous, &size))
                ownToken.reset();
        }

        ~DebugPrivilege()
        {
            if (ownToken.get() != nullptr)
                ::AdjustTokenPrivileges (ownToken.get(), FALSE, &previous, 0, nullptr, nullptr);
        }

        DebugPrivilege (const DebugPrivilege&) = delete;
        DebugPrivilege& operator= (const DebugPrivilege&) = delete;

    private:
        WindowsHandle ownToken;
        TOKEN_PRIVILEGES previous {};
    };

    struct OpenedToken
    {
        WindowsHandle token;
        DWORD error = ERROR_SUCCESS;
    };

    OpenedToken openTokenOf (HWND window, DWORD access)
    {
        DWORD processId = 0;

        if (::GetWindowThreadProcessId (window, &processId) == 0)
            return { {}, ::GetLastError() };

        const DebugPrivilege privilege;
        const WindowsHandle process (::OpenProcess (PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
        HANDLE token = nullptr;

        if (process.get() == nullptr || ! ::OpenProcessToken (process.get(), access, &token))
            return { {}, ::GetLastError() };

        return { WindowsHandle (token), ERROR_SUCCESS };
    }
}

bool DesktopUser::isAnotherAccount (const Accounts& accounts)
{
    return accounts.shellUser.isNotEmpty() && accounts.processUser.isNotEmpty() && accounts.shellUser != accounts.processUser;
}

DesktopUser::Accounts DesktopUser::find (HWND shellWindow)
{
    // Asking for more than TOKEN_QUERY here would lose the shell's user
    // exactly when it is another account: its token grants an administrator
    // no more than reading.
    const auto shellToken = openTokenOf (shellWindow, TOKEN_QUERY);
    return { shellToken.token.get() != nullptr ? userOf (shellToken.token.get()) : juce::String(), processUser() };
}

WindowsHandle DesktopUser::impersonationToken (HWND shellWindow, DWORD& error)
{
    // The shell asks for a user's folders by impersonating its token.
    auto opened = openTokenOf (shellWindow, TOKEN_QUERY | TOKEN_IMPERSONATE | TOKEN_DUPLICATE);
    error = opened.error;
    return std::move (opened.token);
}

juce::File DesktopUser::knownFolder (const KNOWNFOLDERID& folder, HANDLE token)
{
    PWSTR path = nullptr;
    const auto result = ::SHGetKnownFolderPath (folder, 0, token, &path);
    const auto found = SUCCEEDED (result) ? juce::File (juce::String (path)) : juce::File();

    // The shell may hand out a buffer even when it fails.
    ::CoTaskMemFree (path);
    return found;
}
