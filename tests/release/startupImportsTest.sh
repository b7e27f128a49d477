#!/usr/bin/env bash
# The executable imports, when it starts, only libraries on Windows' KnownDLLs
# list. Any other Windows looks for in the executable's own folder first
# (usually a downloads folder), before a line of the installer has run and
# could limit the search; those are loaded on first use instead (see
# platform/windows/DelayLoadedLibraries.cmake).
set -euo pipefail

exe=$1

source "$(dirname "$0")/knownLibraries.sh"

fail() { echo "FAIL: $*" >&2; exit 1; }

imports=$(startupImports "$exe")
[[ -n "$imports" ]] || fail "no imports found in $exe"

unknown=()
for dll in $imports; do
    isKnownLibrary "$dll" || unknown+=("$dll")
done
((${#unknown[@]} == 0)) || fail "imported when it starts, and not a KnownDLL: ${unknown[*]}"

echo "imports at start, all KnownDLLs:" $imports
