#!/usr/bin/env bash
# Fills in the delay-import directory of a linked executable: GNU ld leaves
# it empty, though the delay-loading import libraries put their descriptors
# side by side into one table. The installer reads the directory as it
# starts, to check that every library it loads on first use is there.
#
# delayImportDirectory.sh EXECUTABLE LINK-MAP
set -euo pipefail

exe=$1
map=$2
descriptorSize=32

fail() {
    echo "delay-import directory of $exe: $*" >&2
    exit 1
}

# Four bytes at an offset of the file, little-endian.
readWord() {
    od -An -tu4 -j "$1" -N 4 "$exe" | tr -d ' '
}

writeWord() {
    local value=$2
    printf "$(printf '\\x%02x\\x%02x\\x%02x\\x%02x' $((value & 255)) $((value >> 8 & 255)) $((value >> 16 & 255)) $((value >> 24 & 255)))" \
        | dd of="$exe" bs=1 seek="$1" conv=notrunc status=none
}

base=$(awk '$2 == "__image_base__" && $3 == "=" { print $1; exit }' "$map")
[[ -n "$base" ]] || fail "no image base in $map"
mapfile -t descriptors < <(awk '$2 ~ /^__DELAY_IMPORT_DESCRIPTOR_/ { print $1 }' "$map" | sort)
((${#descriptors[@]} > 0)) || fail "no delay-import descriptors in $map"

first=$((descriptors[0]))
for index in "${!descriptors[@]}"; do
    ((descriptors[index] == first + index * descriptorSize)) || fail "the descriptors are not one table: ${descriptors[*]}"
done

# The PE header's offset is at 60; the optional header (PE32+, magic 0x20b)
# follows the signature and the file header, 24 bytes; its data directories
# begin 112 bytes into it, 8 bytes each, the delay-import one 13th from 0.
header=$(readWord 60)
(($(readWord "$header") == 0x4550)) || fail "no PE signature"
((($(readWord $((header + 24))) & 0xffff) == 0x20b)) || fail "not a PE32+ image"
entry=$((header + 24 + 112 + 13 * 8))

writeWord "$entry" $((first - base))
writeWord $((entry + 4)) $((${#descriptors[@]} * descriptorSize))

# The header's checksum (64 bytes into the optional header), where the link
# wrote one, is made anew: the sum of the file's 16-bit words but its own,
# carries folded back in, plus the file's length.
checksum=$((header + 24 + 64))
if (($(readWord "$checksum") != 0)); then
    writeWord "$checksum" 0
    sum=$(od -An -tu2 -v "$exe" | awk '{ for (i = 1; i <= NF; ++i) sum += $i } END { printf "%d", sum }')
    while ((sum > 0xffff)); do
        sum=$(((sum & 0xffff) + (sum >> 16)))
    done
    writeWord "$checksum" $((sum + $(stat -c %s "$exe")))
fi
