/* A library as a web page could drop it beside the installer, copied under
   the name of one the installer or the framework loads. Loaded, it leaves an
   empty file of its own name in the folder that QUIBOR_PLANTED_MARKERS
   names, if any: the proof that its code ran inside the process. */

#include <windows.h>

static void leaveMarker (HINSTANCE self)
{
    wchar_t marker[2 * MAX_PATH];
    wchar_t module[MAX_PATH];
    const DWORD folderLength = GetEnvironmentVariableW (L"QUIBOR_PLANTED_MARKERS", marker, MAX_PATH);
    const DWORD moduleLength = GetModuleFileNameW (self, module, MAX_PATH);

    if (folderLength == 0 || folderLength >= MAX_PATH || moduleLength == 0 || moduleLength >= MAX_PATH)
        return;

    const wchar_t* name = module;

    for (const wchar_t* c = module; *c != L'\0'; ++c)
        if (*c == L'\\' || *c == L'/')
            name = c + 1;

    lstrcatW (marker, L"\\");
    lstrcatW (marker, name);

    const HANDLE file = CreateFileW (marker, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);

    if (file != INVALID_HANDLE_VALUE)
        CloseHandle (file);
}

BOOL WINAPI DllMain (HINSTANCE self, DWORD reason, LPVOID reserved)
{
    (void) reserved;

    if (reason == DLL_PROCESS_ATTACH)
        leaveMarker (self);

    return TRUE;
}
