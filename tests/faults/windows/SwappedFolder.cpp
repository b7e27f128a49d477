#include "../SwappedFolder.h"

#include "../FaultHelper.h"
#include "support/Link.h"
#include "support/Wine.h"

#include <windows.h>

#include <string>

namespace
{
    // Wine's own exports that name a file on the system beneath it, and back.
    using UnixNameOf = char*(CDECL*) (const wchar_t*);
    using DosNameOf = wchar_t*(CDECL*) (const char*);

    template <typename Function>
    Function wineExport (const char* name)
    {
        // Through the type that matches every function, as GetProcAddress's own type does not.
        return reinterpret_cast<Function> (reinterpret_cast<void (*)()> (::GetProcAddress (::GetModuleHandleW (L"kernel32.dll"), name)));
    }

    juce::String unixPathOf (const juce::File& file)
    {
        const auto unixNameOf = wineExport<UnixNameOf> ("wine_get_unix_file_name");
        auto* name = unixNameOf (file.getFullPathName().toWideCharPointer());
        const auto path = juce::String::fromUTF8 (name);
        ::HeapFree (::GetProcessHeap(), 0, name);
        return path;
    }

    juce::String dosPathOf (const char* unixPath)
    {
        const auto dosNameOf = wineExport<DosNameOf> ("wine_get_dos_file_name");
        auto* name = dosNameOf (unixPath);
        const juce::String path (name);
        ::HeapFree (::GetProcessHeap(), 0, name);
        return path;
    }

    // Wine starts a program of the system beneath it as a process of that
    // system, of which Windows gets no handle: the caller waits for what the
    // program does rather than for its end.
    bool startUnixProgram (const char* program, const juce::StringArray& arguments)
    {
        auto commandLine = juce::String (program);

        for (const auto& argument : arguments)
            commandLine << " \"" << argument << "\"";

        STARTUPINFOW startup {};
        startup.cb = sizeof (startup);
        PROCESS_INFORMATION started {};
        const auto applicationName = dosPathOf (program);
        std::wstring writableLine (commandLine.toWideCharPointer());

        if (! ::CreateProcessW (applicationName.toWideCharPointer(), writableLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                &startup, &started))
            return false;

        for (const auto handle : { started.hProcess, started.hThread })
            if (handle != nullptr)
                ::CloseHandle (handle);

        return true;
    }

    bool isThere (const juce::File& file)
    {
        return ::GetFileAttributesW (file.getFullPathName().toWideCharPointer()) != INVALID_FILE_ATTRIBUTES;
    }
}

int SwappedFolder::renameFolder (const juce::File& from, const juce::File& to)
{
    if (::MoveFileExW (from.getFullPathName().toWideCharPointer(), to.getFullPathName().toWideCharPointer(), 0))
        return 0;

    return (int) ::GetLastError();
}

bool SwappedFolder::makeLinkTo (const juce::File& target, const juce::File& link)
{
    if (! runsUnderWine())
        return makeLink (target, link);

    // Wine 8 makes no Windows link; it shows a link of the system beneath it as the folder it leads to.
    return startUnixProgram ("/bin/ln", { "-s", "--", unixPathOf (target), unixPathOf (link) })
           && waitAtTheStartLine ([&link] { return isThere (link); });
}

bool SwappedFolder::removeLink (const juce::File& link)
{
    if (! runsUnderWine())
        return ::RemoveDirectoryW (link.getFullPathName().toWideCharPointer()) != FALSE;

    return startUnixProgram ("/bin/rm", { "-f", "--", unixPathOf (link) }) && waitAtTheStartLine ([&link] { return ! isThere (link); });
}
