#!/usr/bin/env python3
"""Makes the built site an installable web app that plays offline.

Draws the app's icons from the VGA font (a die as the game draws it), writes the web app
manifest, and stamps the build's version, a hash of the contents of every file of the site, into
index.html, the manifest and the service worker. Every address the site uses carries that
version, so that a page always gets the files of one build.

usage: finish_site.py FONT.psf.gz SOURCE_DIR SITE_DIR
  SOURCE_DIR holds the templates index.html and sw.js; SITE_DIR holds the program's files
  (torvelik.js, torvelik.wasm, torvelik_page.js, favicon.svg) and receives the rest.
"""

import hashlib
import json
import re
import struct
import sys
import zlib
from itertools import chain
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "screen" / "web"))
from make_vga_font import read_font  # noqa: E402

VERSION_MARK = "@VERSION@"
FILES_MARK = "@FILES@"
PROGRAM_FILES = ["torvelik.js", "torvelik.wasm", "torvelik_page.js", "favicon.svg"]
ICON_SIZES = [192, 512]

CELL_WIDTH = 9
CELL_HEIGHT = 16
# A VGA monitor shows the 720x400 text mode as 4:3: each pixel 1.35 times as high as wide.
PIXEL_ASPECT = (3 / 400) / (4 / 720)
# The die as the game draws it: white on blue, in box-drawing characters of code page 437.
DIE_ROWS = [
    "┌─────────┐",
    "│ ■     ■ │",
    "│    ■    │",
    "│ ■     ■ │",
    "└─────────┘",
]
WHITE = (0xFF, 0xFF, 0xFF)
BLUE = (0x00, 0x00, 0xAA)
BLACK = (0x00, 0x00, 0x00)
# The die fills this part of the icon's height; the rest is the black border around it.
ICON_FILL = 0.875


def die_pixels(glyphs):
    """The die's pixels, rows of (r, g, b), as the VGA shows its cells."""
    rows = []
    for text in DIE_ROWS:
        codes = text.encode("cp437")
        for line in range(CELL_HEIGHT):
            row = []
            for code in codes:
                bits = glyphs[code * CELL_HEIGHT + line]
                # The line-drawing codes carry their eighth column into the ninth.
                ninth = bits & 1 if 0xC0 <= code <= 0xDF else 0
                for bit in range(8):
                    row.append(WHITE if bits & (0x80 >> bit) else BLUE)
                row.append(WHITE if ninth else BLUE)
            rows.append(row)
    return rows


def coverage(source_size, target_size):
    """For each target pixel, the source pixels it covers and how much of it each covers."""
    table = []
    for i in range(target_size):
        begin, end = i * source_size, (i + 1) * source_size
        taps = []
        for j in range(begin // target_size, min(source_size, -(-end // target_size))):
            overlap = min(end, (j + 1) * target_size) - max(begin, j * target_size)
            if overlap > 0:
                taps.append((j, overlap / source_size))
        table.append(taps)
    return table


def mean(colours, taps):
    """The colours at the taps, weighted; the colour itself where they are all alike."""
    first = colours[taps[0][0]]
    if all(colours[j] == first for j, _ in taps):
        return first
    return tuple(sum(colours[j][c] * w for j, w in taps) for c in range(3))


def scaled(pixels, width, height):
    """The picture at width x height, each target pixel the mean of what it covers."""
    columns = coverage(len(pixels[0]), width)
    rows = coverage(len(pixels), height)
    across = [[mean(row, taps) for taps in columns] for row in pixels]
    down = [[mean(column, taps) for taps in rows] for column in zip(*across)]
    rounded = {}
    for pixel in {pixel for column in down for pixel in column}:
        rounded[pixel] = tuple(round(c) for c in pixel)
    return [[rounded[pixel] for pixel in row] for row in zip(*down)]


def icon(glyphs, size):
    """A square icon: the die in its 4:3 shape, centred on black."""
    die = die_pixels(glyphs)
    height = round(size * ICON_FILL)
    width = round(height * len(die[0]) / (len(die) * PIXEL_ASPECT))
    picture = scaled(die, width, height)
    left, top = (size - width) // 2, (size - height) // 2
    image = [[BLACK] * size for _ in range(size)]
    for y, row in enumerate(picture):
        image[top + y][left:left + width] = row
    return image


def png(image):
    """An 8-bit RGB PNG of the rows of (r, g, b)."""
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    height, width = len(image), len(image[0])
    raw = b"".join(b"\x00" + bytes(chain.from_iterable(row)) for row in image)
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def manifest():
    return {
        "name": "TORVELIK",
        "short_name": "TORVELIK",
        "description": "Het dobbelspel voor twee spelers uit 1990, zoals het op een VGA-scherm speelde.",
        "lang": "nl",
        "id": "./",
        "start_url": "./",
        "scope": "./",
        "display": "fullscreen",
        "orientation": "landscape",
        "background_color": "#000000",
        "theme_color": "#000000",
        "icons": [{"src": f"icon-{size}.png?v={VERSION_MARK}", "sizes": f"{size}x{size}",
                   "type": "image/png"} for size in ICON_SIZES],
    }


def without_comments(html):
    """index.html without its comments and indents: the page is the first thing fetched, and
    everything else waits for it."""
    html = re.sub(r"<!--.*?-->\n?", "", html, flags=re.S)
    html = re.sub(r"/\*.*?\*/\n?", "", html, flags=re.S)
    html = re.sub(r"^[ \t]*//.*\n", "", html, flags=re.M)
    return re.sub(r"^[ \t]+", "", html, flags=re.M)


def version_of(contents):
    """The build's version: a hash of every file's name and contents, before stamping."""
    digest = hashlib.sha256()
    for name in sorted(contents):
        digest.update(f"{name}\0{len(contents[name])}\0".encode())
        digest.update(contents[name])
    return digest.hexdigest()[:16]


def main():
    if len(sys.argv) != 4:
        sys.exit("usage: finish_site.py FONT.psf.gz SOURCE_DIR SITE_DIR")
    font, source_dir, site_dir = sys.argv[1], Path(sys.argv[2]), Path(sys.argv[3])
    glyphs = read_font(font)

    contents = {}
    for name in PROGRAM_FILES:
        try:
            contents[name] = (site_dir / name).read_bytes()
        except OSError as error:
            sys.exit(f"finish_site: {error}")
    for size in ICON_SIZES:
        contents[f"icon-{size}.png"] = png(icon(glyphs, size))
    files = sorted(list(contents) + ["index.html", "manifest.webmanifest"])
    templates = {
        "index.html": without_comments((source_dir / "index.html").read_text(encoding="utf-8")),
        "manifest.webmanifest": json.dumps(manifest(), ensure_ascii=False, indent=2) + "\n",
        "sw.js": (source_dir / "sw.js").read_text(encoding="utf-8").replace(FILES_MARK, json.dumps(files)),
    }
    version = version_of({**contents, **{name: text.encode() for name, text in templates.items()}})
    for name, text in templates.items():
        contents[name] = text.replace(VERSION_MARK, version).encode()
    for name in contents:
        if name not in PROGRAM_FILES:
            (site_dir / name).write_bytes(contents[name])


if __name__ == "__main__":
    main()
