#!/usr/bin/env bash
# The engine's test programs link none of JUCE's graphics or GUI code. JUCE's
# modules are one object each in its static library, and the linker takes an
# object only when something refers to it: a program that holds no class of
# those modules refers to none of them.
set -euo pipefail

gui=' juce::(Component|ComponentPeer|Desktop|Graphics|Image|Font|LookAndFeel)::'
status=0
for program in "$@"; do
    found=$(nm -C --defined-only "$program" | grep -E "$gui" | head -3 || true)
    if [[ -n "$found" ]]; then
        echo "$(basename "$program") links GUI code, for example:" >&2
        echo "$found" >&2
        status=1
    fi
done
exit $status
