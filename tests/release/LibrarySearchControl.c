/* The control of the planted-library check: a program that imports the
   KnownDLLs that the installer imports and limits the library search before
   anything else, as the installer does, and then ends. A planted library
   that loads into it was loaded by Wine's own libraries as they started,
   which no program can prevent. Given a library's name, it first loads that
   library by its bare name, unrestricted, to show that a planted library
   leaves its marker. */

#include <winsock2.h>

#include <windows.h>

#include <commdlg.h>
#include <imm.h>
#include <objbase.h>
#include <oleauto.h>
#include <shellapi.h>
#include <shlwapi.h>

/* The one function type that any other converts to without a warning. */
typedef void (*AnyFunction) (void);

/* One function of each KnownDLL the installer imports (the check compares
   the import tables). */
__attribute__ ((used)) static const AnyFunction imported[] = {
    (AnyFunction) RegCloseKey,  (AnyFunction) GetOpenFileNameW, (AnyFunction) GetStockObject, (AnyFunction) ImmGetContext,
    (AnyFunction) CoInitialize, (AnyFunction) SysFreeString,    (AnyFunction) ShellExecuteW,  (AnyFunction) PathFileExistsW,
    (AnyFunction) GetDC,        (AnyFunction) WSAStartup,
};

int main (int argc, char** argv)
{
    if (argc > 1 && LoadLibraryA (argv[1]) == NULL)
        return 2;

    return SetDefaultDllDirectories (LOAD_LIBRARY_SEARCH_SYSTEM32) ? 0 : 3;
}
