#!/usr/bin/env python3
"""Makes the stand-in payload of development builds and checks installation archives.

  payload.py generate OUTDIR [FILE...]   writes the stand-in device and plug-in
                                         archives and the stand-in manual into
                                         OUTDIR and copies the FILEs beside them
  payload.py check ARCHIVE ENTRY         fails unless ARCHIVE holds exactly one
                                         Deflate entry, at its root, named ENTRY

The content is deterministic, so a file is only rewritten when it changes and
the embedded data is not reassembled after every configure run.
"""

import hashlib
import io
import os
import shutil
import sys
import zipfile

DEVICE_NAME = "=(Quibor)=.amxd"
DEVICE_SIZE = 233854
PLUGIN_NAME = "Quibor.vst3"
PLUGIN_SIZE = 6379520
MANUAL_SIZE = 475816

BLOCK = 4096
LOW_NIBBLE = bytes(i & 0x0F for i in range(256))


def stream(label, size):
    return hashlib.shake_256(label.encode()).digest(size)


def plugin_bytes():
    # Blocks of machine code, tables and zero padding in the proportions that
    # make the archive about as small as the real plug-in's.
    out = bytearray(b"MZ")
    index = 0
    while len(out) < PLUGIN_SIZE:
        block = stream("plugin-%d" % index, BLOCK)
        kind = block[0] % 16
        if kind < 3:
            out += block
        elif kind < 9:
            out += block.translate(LOW_NIBBLE)
        else:
            out += bytes(BLOCK)
        index += 1
    return bytes(out[:PLUGIN_SIZE])


def device_bytes():
    # A patcher of many similar boxes: text that deflates about eight to one.
    numbers = stream("device", DEVICE_SIZE)
    text = bytearray(b"ampf\x04\x00\x00\x00mmmmmeta\x04\x00\x00\x00\x00\x00\x00\x00ptch")
    text += b'{\n\t"patcher" : {\n\t\t"boxes" : [ '
    index = 0
    while len(text) < DEVICE_SIZE:
        a, b, c, d = numbers[index * 4: index * 4 + 4]
        kind = ("newobj", "message", "comment", "live.dial")[a % 4]
        text += ('{\n\t\t\t\t"box" : {\n\t\t\t\t\t"id" : "obj-%d",\n'
                 '\t\t\t\t\t"varname" : "%s",\n'
                 '\t\t\t\t\t"maxclass" : "%s",\n'
                 '\t\t\t\t\t"patching_rect" : [ %d.0, %d.0, %d.0, 22.0 ],\n'
                 '\t\t\t\t\t"numinlets" : %d\n\t\t\t\t}\n\t\t\t}, '
                 % (index, numbers[index * 4: index * 4 + 6].hex(), kind, b * 3, c * 2, 40 + d % 120, 1 + a % 3)).encode()
        index += 1
    return bytes(text[:DEVICE_SIZE])


def manual_bytes():
    lines = ["Quibor User Manual",
             "Stand-in manual",
             "This document stands in for the Quibor user manual in development",
             "builds of the installer. It describes nothing of the product."]
    text = "".join("BT /F1 %d Tf 72 %d Td (%s) Tj ET\n" % (24 if i == 0 else 12, 760 - 30 * i, line)
                    for i, line in enumerate(lines)).encode()

    def build(padding):
        filler = stream("manual", padding).hex().encode()[:padding]
        objects = [b"<< /Type /Catalog /Pages 2 0 R >>",
                   b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                   b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] "
                   b"/Resources << /Font << /F1 5 0 R >> >> /Contents 4 0 R >>",
                   b"<< /Length %d >>\nstream\n%s\nendstream" % (len(text), text),
                   b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
                   b"<< /Length %d >>\nstream\n%s\nendstream" % (len(filler), filler)]
        out = bytearray(b"%PDF-1.5\n%\xe2\xe3\xcf\xd3\n")
        offsets = []
        for number, body in enumerate(objects, 1):
            offsets.append(len(out))
            out += b"%d 0 obj\n%s\nendobj\n" % (number, body)
        xref = len(out)
        out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
        out += b"".join(b"%010d 00000 n \n" % offset for offset in offsets)
        out += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objects) + 1, xref)
        return bytes(out)

    padding = 0
    while True:
        size = len(build(padding))
        if size == MANUAL_SIZE:
            return build(padding)
        padding += MANUAL_SIZE - size


def archive_bytes(name, data):
    entry = zipfile.ZipInfo(name, date_time=(2024, 1, 1, 0, 0, 0))
    entry.compress_type = zipfile.ZIP_DEFLATED
    entry.external_attr = 0o644 << 16
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w") as archive:
        archive.writestr(entry, data, compresslevel=9)
    return buffer.getvalue()


def write_if_changed(path, data):
    try:
        with open(path, "rb") as existing:
            if existing.read() == data:
                return
    except FileNotFoundError:
        pass
    with open(path, "wb") as out:
        out.write(data)


def generate(folder, copies):
    os.makedirs(folder, exist_ok=True)
    write_if_changed(os.path.join(folder, "Quibor_Max.zip"), archive_bytes(DEVICE_NAME, device_bytes()))
    write_if_changed(os.path.join(folder, "Quibor_Win.zip"), archive_bytes(PLUGIN_NAME, plugin_bytes()))
    write_if_changed(os.path.join(folder, "Quibor_User_Manual_en.pdf"), manual_bytes())
    for source in copies:
        with open(source, "rb") as original:
            write_if_changed(os.path.join(folder, os.path.basename(source)), original.read())


def archive_fault(path, name):
    try:
        entries = zipfile.ZipFile(path).infolist()
    except (OSError, zipfile.BadZipFile) as error:
        return "it is not a readable ZIP archive (%s)" % error
    if len(entries) != 1:
        return "it holds %d entries" % len(entries)
    entry = entries[0]
    if entry.filename != name:
        return "its entry is named \"%s\"" % entry.filename
    if entry.compress_type != zipfile.ZIP_DEFLATED:
        return "its entry is not stored with the Deflate method"
    return None


def check(path, name):
    fault = archive_fault(path, name)
    if fault:
        sys.exit("%s: %s; an installation archive must hold exactly one Deflate entry, "
                  "at its root, named \"%s\"" % (path, fault, name))


def main(arguments):
    if len(arguments) >= 2 and arguments[0] == "generate":
        generate(arguments[1], arguments[2:])
    elif len(arguments) == 3 and arguments[0] == "check":
        check(arguments[1], arguments[2])
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv[1:])
