#!/usr/bin/env python3
"""Turns the console font default8x16.psf.gz into the glyph data of the page's text screen.

The VGA draws code page 437 from an 8x16 font in ROM; Debian's console-data ships the same
design as a PSF1 file. Its Unicode table says which character each glyph shows, so the file is
checked to hold its 256 glyphs in code page 437 order before it is used.
"""

import base64
import gzip
import struct
import sys

PSF1_MAGIC = b"\x36\x04"
PSF1_MODE512 = 0x01
PSF1_MODEHASTAB = 0x02
GLYPH_COUNT = 256
GLYPH_HEIGHT = 16
TABLE_END = 0xFFFF
SEQUENCE_START = 0xFFFE


def fail(message):
    sys.exit(f"make_vga_font: {message}")


def unicode_table(data):
    """The characters of each glyph, as the font's table lists them."""
    entries, current, at = [], [], 0
    while at + 2 <= len(data) and len(entries) < GLYPH_COUNT:
        (value,) = struct.unpack_from("<H", data, at)
        at += 2
        if value == TABLE_END:
            entries.append(current)
            current = []
        elif value != SEQUENCE_START:
            current.append(value)
    return entries


def read_font(path):
    try:
        with gzip.open(path, "rb") as file:
            data = file.read()
    except OSError as error:
        fail(f"cannot read {path}: {error}")
    if len(data) < 4 or data[:2] != PSF1_MAGIC:
        fail(f"{path} is not a PSF1 font")
    mode, height = data[2], data[3]
    if mode & PSF1_MODE512:
        fail(f"{path} has 512 glyphs, a code page has 256")
    if height != GLYPH_HEIGHT:
        fail(f"{path} has glyphs of {height} lines, the VGA text mode needs {GLYPH_HEIGHT}")
    glyph_end = 4 + GLYPH_COUNT * GLYPH_HEIGHT
    if len(data) < glyph_end:
        fail(f"{path} ends before its {GLYPH_COUNT} glyphs")
    if not mode & PSF1_MODEHASTAB:
        fail(f"{path} has no Unicode table to confirm its code page")
    table = unicode_table(data[glyph_end:])
    if len(table) != GLYPH_COUNT:
        fail(f"{path} has a Unicode table of {len(table)} glyphs")
    # The printable half of code page 437 as Python knows it; the control range has no codec
    # characters to compare with.
    for code in list(range(0x20, 0x7F)) + list(range(0x80, 0x100)):
        expected = ord(bytes([code]).decode("cp437"))
        if expected not in table[code]:
            fail(f"glyph {code:#04x} of {path} is not U+{expected:04X}: not code page 437")
    return data[4:glyph_end]


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: make_vga_font.py FONT.psf.gz OUTPUT.js")
    glyphs = read_font(sys.argv[1])
    encoded = base64.b64encode(glyphs).decode("ascii")
    with open(sys.argv[2], "w", encoding="ascii") as out:
        out.write("// 256 glyphs of 16 lines, one byte per line, leftmost pixel in the top bit;\n")
        out.write(f"// made from {sys.argv[1]} when the site was built.\n")
        out.write(f'const kVgaFontBase64 = "{encoded}";\n')


if __name__ == "__main__":
    main()
