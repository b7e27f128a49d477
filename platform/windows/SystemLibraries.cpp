#include "../SystemLibraries.h"
#include "DelayImports.h"

#include <delayimp.h>

namespace
{
    void refuseToRun (const std::vector<DelayImports::Missing>& missing, DelayImports::Moment moment)
    {
        ::MessageBoxW (nullptr, DelayImports::message (missing, moment).c_str(), L"QUIBOR Installer",
                       MB_OK | MB_ICONERROR | MB_TASKMODAL | MB_SETFOREGROUND);
        // At once: no destructor or exit handler runs to write anything, the
        // log's kept lines included, and no other thread goes on.
        ::TerminateProcess (::GetCurrentProcess(), SystemLibraries::missingStatus);
    }

    std::shared_ptr<void> loadFromSystemFolder (const std::string& name)
    {
        const std::wstring wideName (name.begin(), name.end());
        const auto library = ::LoadLibraryExW (wideName.c_str(), nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);

        if (library == nullptr)
            return nullptr;

        return { library, [] (void* loaded) { ::FreeLibrary (static_cast<HMODULE> (loaded)); } };
    }

    bool hasFunction (void* library, const DelayImports::Function& function)
    {
        const auto name = function.name.empty() ? MAKEINTRESOURCEA (function.ordinal) : function.name.c_str();
        return ::GetProcAddress (static_cast<HMODULE> (library), name) != nullptr;
    }

    // MinGW-w64's delay-load helper calls this where it would otherwise
    // raise the exception that ends the program with the system's crash
    // report.
    FARPROC WINAPI onDelayLoadFailure (unsigned notification, PDelayLoadInfo info)
    {
        const DelayImports::Function function { info->dlp.fImportByName ? info->dlp.szProcName : "",
                                                (WORD) (info->dlp.fImportByName ? 0 : info->dlp.dwOrdinal) };
        refuseToRun ({ { info->szDll, notification == dliFailGetProc ? DelayImports::nameOf (function) : std::string() } },
                     DelayImports::Moment::running);
        return nullptr;
    }
}

PfnDliHook __pfnDliFailureHook2 = onDelayLoadFailure;

void SystemLibraries::requireAll()
{
    const auto missing = DelayImports::missing (DelayImports::of (::GetModuleHandleW (nullptr)), { loadFromSystemFolder, hasFunction });

    if (! missing.empty())
        refuseToRun (missing, DelayImports::Moment::starting);
}
