#!/usr/bin/env bash
# Starts the Windows installer under Wine from a folder, also its current
# one, that holds a planted library for every name the installer imports
# (at start or on first use) and every name the framework loads by name at
# run time, each leaving a marker when its code runs. Up to the first page,
# no marker may appear but those of the libraries that Wine's own libraries
# load as they start, which the control program (the same imports, the
# search limited first) shows under the same settings.
# Wine's settings (prefix, home, debug channels) come from the environment;
# Windows' search order, the program's folder before the system's, is given
# for every planted name that Wine also ships (n,b: the planted file first).
set -euo pipefail

installer=$1
xtool=$2
screenshots=$3
planted=$4
control=$5
# The libraries the installer loads on first use rather than at start.
shift 5
delayLoaded=("$@")

source "$(dirname "$0")/../window/windowChecks.sh"
requireDisplay

# What JUCE 7 loads by name at run time: LoadLibrary and DynamicLibrary in
# juce_core, juce_events, juce_graphics and juce_gui_basics (the rest are
# loaded only by modules the installer leaves out); rstrtmgr is the
# installer's own. Names a newer JUCE loads are planted as well.
framework=(api-ms-win-core-winrt-l1-1-0 comctl32 d2d1 d3d11 dwmapi dwrite dxgi iphlpapi mapi32
           netapi32 rstrtmgr shcore uiautomationcore uxtheme)

imports=$(x86_64-w64-mingw32-objdump -p "$installer" | awk '
    /^The Import Tables/ { inside = 1; next }
    inside && /^[A-Za-z]/ { inside = 0 }
    inside && /DLL Name:/ { print tolower($3) }')
[[ -n "$imports" ]] || fail "no imports found in $installer"

mapfile -t names < <(printf '%s\n' ${imports//.dll/} "${delayLoaded[@]}" "${framework[@]}" | tr '[:upper:]' '[:lower:]' | sort -u)

work=$(mktemp -d)
downloads="$work/Downloads"
markers="$work/markers"
mkdir -p "$downloads" "$markers"
pid=
trap 'stopInstaller; rm -rf "$work"' EXIT

cp "$installer" "$downloads/QUIBOR Installer.exe"
cp "$control" "$downloads/control.exe"
for name in "${names[@]}" probe; do
    cp "$planted" "$downloads/$name.dll"
done

# The control takes its marker folder and search order as the installer will.
export QUIBOR_PLANTED_MARKERS="Z:$markers"
overrides=$(IFS=,; echo "${names[*]}")
export WINEDLLOVERRIDES="$overrides=n,b;${WINEDLLOVERRIDES:-}"

loaded() {
    find "$markers" -type f -printf '%f\n' | sed 's/\.dll$//I' | tr '[:upper:]' '[:lower:]' | sort
}

# The control imports what the installer imports at start, or it would not
# show what Wine loads for the installer.
controlImports=$(x86_64-w64-mingw32-objdump -p "$control" | awk '/DLL Name:/ { print tolower($3) }' | sort)
[[ "$controlImports" == "$(sort <<<"$imports")" ]] \
    || fail "the control imports $(echo $controlImports), the installer $(echo $imports)"

# A bare name, unrestricted, finds the planted probe: markers do show loads.
(cd "$downloads" && timeout "$stateTimeout" wine ./control.exe probe.dll) || fail "the control program failed"
mapfile -t wineOwn < <(loaded | grep -vx probe)
loaded | grep -qx probe || fail "the planted probe left no marker: the check would see nothing"
rm -f "$markers"/*
echo "loaded by Wine's own libraries as they start: ${wineOwn[*]:-none}"

start env -C "$downloads" wine "./QUIBOR Installer.exe"
shoot "$window" licence
"$xtool" close "$window"
expectEnd "after the close message"

unexpected=$(comm -23 <(loaded) <(printf '%s\n' "${wineOwn[@]}" | sort))
[[ -z "$unexpected" ]] || fail "planted libraries ran inside the installer: $(echo $unexpected)"
echo "no planted library ran inside the installer"
