# Windows' KnownDLLs, shared by the release checks; sourced, not run.
#
# The names under HKLM\System\CurrentControlSet\Control\Session Manager\KnownDLLs
# on 64-bit Windows 10 and 11 that a program can import (the emulation layers'
# own entries left out), and ntdll, which Windows maps into every process
# before any search. Windows maps these from the system folder whatever lies
# beside a program.
knownLibraries=(advapi32 clbcatq combase comdlg32 coml2 difxapi gdi32 gdiplus imagehlp imm32 kernel32
                msctf msvcrt normaliz nsi ntdll ole32 oleaut32 psapi rpcrt4 sechost setupapi shcore
                shell32 shlwapi user32 wldap32 ws2_32)

# Whether a library, named with or without ".dll" in any case, is one of them.
isKnownLibrary() {
    local name=${1,,} entry
    for entry in "${knownLibraries[@]}"; do
        [[ $entry == "${name%.dll}" ]] && return 0
    done
    return 1
}

# The libraries an executable imports when it starts, one a line, in lower
# case: its import table only, which no later part of objdump's report
# shares.
startupImports() {
    x86_64-w64-mingw32-objdump -p "$1" | awk '
        /^The Import Tables/ { inside = 1; next }
        inside && /^[A-Za-z]/ { inside = 0 }
        inside && /DLL Name:/ { print tolower($3) }'
}
