/*
 * Gives a short reason why this session cannot reach a folder that another account names, or an
 * empty string when nothing points to one. whyNot goes by the form of the path: a share is opened
 * and its error judged by shareRefusal, while a drive letter is sought among this session's drives
 * and then among the account's lasting mappings.
 */
#include "FolderReach.h"

namespace
{
    DWORD openError (const juce::File& folder)
    {
        // CreateFileW opens a folder only with FILE_FLAG_BACKUP_SEMANTICS.
        const auto handle = ::CreateFileW (folder.getFullPathName().toWideCharPointer(), FILE_LIST_DIRECTORY | SYNCHRONIZE,
                                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                           FILE_FLAG_BACKUP_SEMANTICS, nullptr);

        if (handle == INVALID_HANDLE_VALUE)
            return ::GetLastError();

        ::CloseHandle (handle);
        return ERROR_SUCCESS;
    }

    bool isPresent (juce::juce_wchar letter)
    {
        // Bit 0 stands for A, so D tests 1 << 3, which is 8. The letter must be a capital from A
        // to Z.
        return (::GetLogicalDrives() & (1u << (letter - 'A'))) != 0;
    }

    // Windows keeps a mapping the account made to last in its own part of
    // the registry; the administrator's session has none of them.
    bool isMappedInLogon (const juce::String& sid, juce::juce_wchar letter)
    {
        const auto keyPath = sid + "\\Network\\" + juce::String::charToString (letter);
        HKEY key = nullptr;

        // An account whose registry hive is not loaded has no key here, and so reads as having no
        // mapping.
        if (::RegOpenKeyExW (HKEY_USERS, keyPath.toWideCharPointer(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
            return false;

        ::RegCloseKey (key);
        return true;
    }
}

juce::String FolderReach::whyNot (const juce::File& folder, const juce::String& sid, const juce::String& userName)
{
    const auto path = folder.getFullPathName();

    if (path.startsWith ("\\\\"))
        return shareRefusal (openError (folder));

    const auto letter = juce::CharacterFunctions::toUpperCase (path[0]);

    // The range test must come first, as isPresent shifts by the letter's distance from A. An
    // empty path gives the character 0 and ends here too.
    if (letter < 'A' || letter > 'Z' || isPresent (letter) || ! isMappedInLogon (sid, letter))
        return {};

    return "drive " + juce::String::charToString (letter) + ": is mapped only in " + userName + "'s logon";
}

juce::String FolderReach::shareRefusal (DWORD error)
{
    const bool aboutWhoAsks = error == ERROR_ACCESS_DENIED || error == ERROR_BAD_NET_NAME || error == ERROR_LOGON_FAILURE;
    return aboutWhoAsks ? "the share needs the user's network credentials" : juce::String();
}
