#!/usr/bin/env bash
# Starts the Windows installer under Wine from a folder, also its current
# one, that holds a planted library for every name the installer imports
# (at start or on first use) and every name the framework loads by name at
# run time, each leaving a marker when its code runs. Up to the first page,
# no marker may appear but those of the libraries that Wine's own libraries
# load as they start, which the control program (the same imports, the
# search limited first) shows under the same settings.
# Wine's settings (prefix, home, debug channels) come from the environment.
# Windows' search order, the program's folder before the system's, is given
# for every planted name that is no KnownDLL (n,b: the planted file first);
# a KnownDLL Windows takes from the system folder, which Wine leaves to its
# own order of loading.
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
source "$(dirname "$0")/knownLibraries.sh"
requireDisplay

# What JUCE 7 loads by name at run time: LoadLibrary and DynamicLibrary in
# juce_core, juce_events, juce_graphics and juce_gui_basics (the rest are
# loaded only by modules the installer leaves out); rstrtmgr is the
# installer's own. Names a newer JUCE loads are planted as well.
framework=(api-ms-win-core-winrt-l1-1-0 comctl32 d2d1 d3d11 dwmapi dwrite dxgi iphlpapi mapi32
           netapi32 rstrtmgr shcore uiautomationcore uxtheme)

imports=$(startupImports "$installer")
[[ -n "$imports" ]] || fail "no imports found in $installer"

mapfile -t names < <(printf '%s\n' ${imports//.dll/} "${delayLoaded[@]}" "${framework[@]}" | tr '[:upper:]' '[:lower:]' | sort -u)

work=$(mktemp -d)
downloads="$work/Downloads"
markers="$work/markers"
mkdir -p "$downloads" "$markers"
# The planted libraries whose code ran, by name.
loaded() {
    find "$markers" -type f -printf '%f\n' | sed 's/\.dll$//I' | tr '[:upper:]' '[:lower:]' | sort
}

pid=
# A library that ran and then brought the installer down is named too.
trap 'stopInstaller; [[ -z "$(loaded)" ]] || echo "markers left: $(echo $(loaded))" >&2; rm -rf "$work"' EXIT

cp "$installer" "$downloads/QUIBOR Installer.exe"
cp "$control" "$downloads/control.exe"
for name in "${names[@]}" probe; do
    cp "$planted" "$downloads/$name.dll"
done

# The control takes its marker folder and search order as the installer will.
export QUIBOR_PLANTED_MARKERS="Z:$markers"
searched=()
for name in "${names[@]}"; do
    isKnownLibrary "$name" || searched+=("$name")
done
# A planted library that brings the installer down ends it at once, rather
# than under Wine's debugger.
export WINEDLLOVERRIDES="$(IFS=,; echo "${searched[*]}")=n,b;winedbg.exe=d;${WINEDLLOVERRIDES:-}"

# The control imports the KnownDLLs that the installer imports at start, or
# it would not show what Wine's own libraries load for the installer.
controlImports=$(startupImports "$control" | sort)
knownImports=$(for dll in $imports; do isKnownLibrary "$dll" && echo "$dll"; done | sort)
[[ "$controlImports" == "$knownImports" ]] \
    || fail "the control imports $(echo $controlImports), the installer the KnownDLLs $(echo $knownImports)"

# Runs the control in the folder and lists the planted libraries it
# loaded. The probe, loaded by its bare name before the search is limited,
# shows that markers do tell loads.
controlLoads() {
    rm -f "$markers"/*
    (cd "$downloads" && timeout "$stateTimeout" wine ./control.exe probe.dll) || fail "the control program failed"
    loaded | grep -qx probe || fail "the planted probe left no marker: the check would see nothing"
    loaded | grep -vx probe || true
}

# Wine's own libraries load these from the program's folder as they start,
# before any code of the program runs, and the installer would then find
# the planted library already loaded, lacking the functions it calls. They
# are taken away and named; taking one away can bring in another that it
# stood in for (a planted comctl32 imports no uxtheme), so the control runs
# until it loads none.
wineOwn=()
while controlLoads >"$work/more" && [[ -s "$work/more" ]]; do
    mapfile -t more <"$work/more"
    for name in "${more[@]}"; do
        rm "$downloads/$name.dll"
    done
    wineOwn+=("${more[@]}")
done
rm -f "$downloads/probe.dll" "$markers"/*
echo "not checked under Wine, whose own libraries load them as they start: ${wineOwn[*]:-none}"

# What Wine 8's own libraries are known to load: a name beyond these (a
# newer Wine, a JUCE that imports more) would shrink the check unseen.
wineOwnKnown=(comctl32 shcore uxtheme version)
for name in "${wineOwn[@]}"; do
    printf '%s\n' "${wineOwnKnown[@]}" | grep -qx "$name" \
        || fail "Wine's own libraries load $name as they start, which the check then leaves out; if that is so, add it to wineOwnKnown"
done

start env -C "$downloads" wine "./QUIBOR Installer.exe"
shoot "$window" licence
"$xtool" close "$window"
expectEnd "after the close message"

unexpected=$(loaded)
[[ -z "$unexpected" ]] || fail "planted libraries ran inside the installer: $(echo $unexpected)"
echo "no planted library ran inside the installer"
