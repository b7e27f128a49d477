#!/usr/bin/env bash
# The executable imports, when it starts, only libraries on Windows' KnownDLLs
# list. Windows maps those from the system folder whatever lies beside the
# executable; any other it looks for in the executable's own folder first
# (usually a downloads folder), before a line of the installer has run and
# could limit the search. The rest are loaded on first use (see
# platform/windows/DelayLoadedLibraries.cmake).
set -euo pipefail

exe=$1

# The names under HKLM\System\CurrentControlSet\Control\Session Manager\KnownDLLs
# on 64-bit Windows 10 and 11 that a program can import (the emulation layers'
# own entries left out), and ntdll, which Windows maps into every process
# before any search.
known=(advapi32 clbcatq combase comdlg32 coml2 difxapi gdi32 gdiplus imagehlp imm32 kernel32
       msctf msvcrt normaliz nsi ntdll ole32 oleaut32 psapi rpcrt4 sechost setupapi shcore
       shell32 shlwapi user32 wldap32 ws2_32)

fail() { echo "FAIL: $*" >&2; exit 1; }

# The import table only: no later section of objdump's report names a library.
imports=$(x86_64-w64-mingw32-objdump -p "$exe" | awk '
    /^The Import Tables/ { inside = 1; next }
    inside && /^[A-Za-z]/ { inside = 0 }
    inside && /DLL Name:/ { print $3 }')
[[ -n "$imports" ]] || fail "no imports found in $exe"

isKnown() {
    local name=${1,,} entry
    for entry in "${known[@]}"; do
        [[ "$entry.dll" == "$name" ]] && return 0
    done
    return 1
}

unknown=()
for dll in $imports; do
    isKnown "$dll" || unknown+=("$dll")
done
((${#unknown[@]} == 0)) || fail "imported when it starts, and not a KnownDLL: ${unknown[*]}"

echo "imports at start, all KnownDLLs:" $imports
