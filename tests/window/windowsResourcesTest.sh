#!/usr/bin/env bash
# Checks what the Windows executable carries, without running it: the
# manifest (its version, rights, controls, supported Windows versions, DPI
# awareness, long paths), the version block, both icon groups, and that it imports only
# DLLs that Windows itself provides.
set -euo pipefail

exe=$1
# The version the build was made for, from the top-level CMakeLists.txt.
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# Wine's builtin DLLs stand for Windows' own; our libraries must be linked in.
systemDlls=/usr/lib/x86_64-linux-gnu/wine/x86_64-windows
imports=$(x86_64-w64-mingw32-objdump -p "$exe" | awk '/DLL Name:/ { print $3 }')
[[ -n "$imports" ]] || fail "no imports found"
for dll in $imports; do
    [[ -f "$systemDlls/${dll,,}" ]] || fail "imports $dll, which Windows does not provide"
done

listing=$(wrestool -l "$exe")
grep -q -- "--type=24 --name=1 " <<<"$listing" || fail "no manifest: $listing"
grep -q -- "--type=14 --name='IDI_ICON1'" <<<"$listing" || fail "no icon group IDI_ICON1: $listing"
grep -q -- "--type=14 --name='IDI_ICON2'" <<<"$listing" || fail "no icon group IDI_ICON2: $listing"
grep -q -- "--type=16 " <<<"$listing" || fail "no version block: $listing"

manifest=$(wrestool -x --raw --type=24 --name=1 "$exe")
grep -q 'requestedExecutionLevel level="requireAdministrator"' <<<"$manifest" || fail "manifest does not ask for administrator rights"
grep -q 'name="Microsoft.Windows.Common-Controls" version="6.0.0.0"' <<<"$manifest" || fail "manifest lacks Common Controls 6"

# Windows silently ignores a manifest it cannot parse, and an id or setting in
# the wrong element or namespace, so a grep for the text alone proves little.
printf '%s' "$manifest" >"$work/manifest.xml"
python3 - "$work/manifest.xml" "$version" <<'PYTHON' || fail "manifest identity, compatibility, DPI or long-path settings"
import sys
import xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
# Windows wants four numbers in the manifest's own identity.
numbers = sys.argv[2].split(".")
expected = ".".join(numbers + ["0"] * (4 - len(numbers)))
identity = root.find("{urn:schemas-microsoft-com:asm.v1}assemblyIdentity")
assert identity is not None, "no assemblyIdentity"
assert identity.get("version") == expected, f"assemblyIdentity version {identity.get('version')}, the project's is {expected}"
asm3 = "{urn:schemas-microsoft-com:asm.v3}"
compat = "{urn:schemas-microsoft-com:compatibility.v1}"
ids = {e.get("Id", "").lower() for e in root.iterfind(f"{compat}compatibility/{compat}application/{compat}supportedOS")}
for name, id in [("Vista", "{e2011457-1546-43c5-a5fe-008deee3d3f0}"),
                 ("7", "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}"),
                 ("8", "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}"),
                 ("8.1", "{1f676c76-80e1-4239-95bb-83d0f6d0da78}"),
                 ("10/11", "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}")]:
    assert id in ids, f"no supportedOS for Windows {name}"
settings = f"{asm3}application/{asm3}windowsSettings/"
awareness = root.find(settings + "{http://schemas.microsoft.com/SMI/2016/WindowsSettings}dpiAwareness")
assert awareness is not None, "no dpiAwareness"
assert [v.strip() for v in awareness.text.split(",")][0] == "PerMonitorV2", awareness.text
fallback = root.find(settings + "{http://schemas.microsoft.com/SMI/2005/WindowsSettings}dpiAware")
assert fallback is not None and fallback.text.strip() == "true/pm", "no per-monitor dpiAware fallback"
longPaths = root.find(settings + "{http://schemas.microsoft.com/SMI/2016/WindowsSettings}longPathAware")
assert longPaths is not None and longPaths.text.strip() == "true", "not long-path aware"
PYTHON

for group in IDI_ICON1 IDI_ICON2; do
    wrestool -x --type=14 --name="$group" -o "$work/$group.ico" "$exe"
    sizes=$(icotool -l "$work/$group.ico" | sed -E 's/.*--width=([0-9]+) --height=([0-9]+) --bit-depth=([0-9]+).*/\1x\2x\3/' | sort -n | tr '\n' ' ')
    [[ "$sizes" == "16x16x32 32x32x32 48x48x32 256x256x32 " ]] || fail "$group holds $sizes"
    [[ $(grep -c $'\x89PNG' "$work/$group.ico") == 1 ]] || fail "$group: only the 256 x 256 image should be PNG"
done

wrestool -x --raw --type=16 -o "$work/version.bin" "$exe"
python3 - "$work/version.bin" "$version" <<'PYTHON' || fail "version block"
import struct, sys
data = open(sys.argv[1], "rb").read()
fixed = data.index(struct.pack("<I", 0xFEEF04BD))
ms, ls = struct.unpack_from("<II", data, fixed + 8)
expected = sys.argv[2]
numbers = [int(part) for part in expected.split(".")]
version = (ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF)
assert version == tuple(numbers + [0] * (4 - len(numbers))), version
text = data.decode("utf-16-le", errors="replace")
for key, value in [("CompanyName", "Tessarove"), ("FileDescription", "QUIBOR Installer"),
                   ("FileVersion", expected), ("ProductName", "QUIBOR Installer"),
                   ("ProductVersion", expected)]:
    start = text.index(key + "\0")
    found = text[start + len(key):].lstrip("\0").split("\0")[0]
    assert found == value, (key, found)
PYTHON

echo "resources check passed"
