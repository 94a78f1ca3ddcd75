// The pixels a VGA shows for a screen, drawn here from the console font and the palette on their
// own, not through the page's renderer, so that a fault in either is seen.

const fs = require("node:fs");
const path = require("node:path");
const zlib = require("node:zlib");

const kFontFile = process.env.TORVELIK_CONSOLE_FONT ?? "/usr/share/consolefonts/default8x16.psf.gz";
const kGoldenDir = path.resolve(__dirname, "../../golden");

// The VGA's 16 text colours as its DAC is loaded at power-on (6-bit levels 0, 21, 42, 63).
const kPalette = [
  [0, 0, 0], [0, 0, 170], [0, 170, 0], [0, 170, 170],
  [170, 0, 0], [170, 0, 170], [170, 85, 0], [170, 170, 170],
  [85, 85, 85], [85, 85, 255], [85, 255, 85], [85, 255, 255],
  [255, 85, 85], [255, 85, 255], [255, 255, 85], [255, 255, 255],
];

const kColumns = 80;
const kRows = 25;
const kCellWidth = 9;
const kCellHeight = 16;
const kWidth = kColumns * kCellWidth;
const kHeight = kRows * kCellHeight;

// Glyph bitmaps and the code of each Unicode character, from the PSF1 file and its table.
function readFont() {
  const data = zlib.gunzipSync(fs.readFileSync(kFontFile));
  if (data[0] !== 0x36 || data[1] !== 0x04 || data[3] !== kCellHeight || (data[2] & 1) !== 0)
    throw new Error(`${kFontFile} is not a PSF1 font of 256 glyphs of 16 lines`);
  const glyphs = data.subarray(4, 4 + 256 * kCellHeight);
  const codeOf = new Map();
  let code = 0;
  for (let at = 4 + 256 * kCellHeight; at + 1 < data.length && code < 256; at += 2) {
    const value = data.readUInt16LE(at);
    if (value === 0xffff) ++code;
    else if (value !== 0xfffe && !codeOf.has(value)) codeOf.set(value, code);
  }
  return { glyphs, codeOf };
}

const font = readFont();

// A golden screen file: 25 rows of characters, 25 rows of colour letters, and their legend.
function readGolden(name) {
  const lines = fs.readFileSync(path.join(kGoldenDir, `${name}.txt`), "utf8").split("\n");
  const characters = lines.slice(1, 1 + kRows).map((line) => [...line].slice(1, 1 + kColumns));
  const colours = lines.slice(2 + kRows, 2 + 2 * kRows).map((line) => [...line].slice(1, 1 + kColumns));
  const legend = new Map();
  for (const line of lines.slice(3 + 2 * kRows)) {
    const match = /^(.) = (\d+) on (\d+) \(.*?(, blinking)?\)$/.exec(line);
    if (match) legend.set(match[1], { fg: +match[2], bg: +match[3], blink: !!match[4] });
  }
  const cells = [];
  for (let row = 0; row < kRows; ++row) {
    for (let column = 0; column < kColumns; ++column) {
      const ch = characters[row][column];
      const code = font.codeOf.get(ch.codePointAt(0));
      if (code === undefined) throw new Error(`${name}: no glyph for ${ch}`);
      cells.push({ code, ...legend.get(colours[row][column]) });
    }
  }
  return cells;
}

// Cells for a text written from (row, column), 1-based, in one colour.
function textCells(text, fg, bg) {
  return [...text].map((ch) => ({ code: font.codeOf.get(ch.codePointAt(0)), fg, bg, blink: false }));
}

// RGBA pixels of one cell; `blinkHidden` is the phase in which blinking text is not shown.
function cellPixels(cell, blinkHidden = false) {
  const out = Buffer.alloc(kCellWidth * kCellHeight * 4);
  const fg = kPalette[cell.blink && blinkHidden ? cell.bg : cell.fg];
  const bg = kPalette[cell.bg];
  const lineGraphic = cell.code >= 0xc0 && cell.code <= 0xdf;
  for (let y = 0; y < kCellHeight; ++y) {
    const bits = font.glyphs[cell.code * kCellHeight + y];
    for (let x = 0; x < kCellWidth; ++x) {
      const on = x < 8 ? (bits >> (7 - x)) & 1 : lineGraphic && bits & 1;
      const [r, g, b] = on ? fg : bg;
      out.set([r, g, b, 255], (y * kCellWidth + x) * 4);
    }
  }
  return out;
}

// The whole 720x400 screen of 2000 cells.
function screenPixels(cells, blinkHidden = false) {
  const out = Buffer.alloc(kWidth * kHeight * 4);
  cells.forEach((cell, index) => {
    const cellOut = cellPixels(cell, blinkHidden);
    const x0 = (index % kColumns) * kCellWidth;
    const y0 = Math.floor(index / kColumns) * kCellHeight;
    for (let y = 0; y < kCellHeight; ++y)
      cellOut.copy(out, ((y0 + y) * kWidth + x0) * 4, y * kCellWidth * 4, (y + 1) * kCellWidth * 4);
  });
  return out;
}

// The pixels of the cell at (row, column), 1-based, cut from a whole screen.
function cutCell(screen, row, column) {
  const out = Buffer.alloc(kCellWidth * kCellHeight * 4);
  const x0 = (column - 1) * kCellWidth;
  const y0 = (row - 1) * kCellHeight;
  for (let y = 0; y < kCellHeight; ++y)
    screen.copy(out, y * kCellWidth * 4, ((y0 + y) * kWidth + x0) * 4, ((y0 + y) * kWidth + x0 + kCellWidth) * 4);
  return out;
}

// Whether a screen's pixels show `text` from (row, column), 1-based, in one colour.
function showsText(pixels, row, column, text, fg, bg) {
  return textCells(text, fg, bg).every((cell, i) => cutCell(pixels, row, column + i).equals(cellPixels(cell)));
}

// The cells (row, column) whose pixels differ between two screens, for a readable failure.
function differingCells(a, b) {
  const cells = [];
  for (let row = 1; row <= kRows; ++row) {
    for (let column = 1; column <= kColumns; ++column) {
      if (!cutCell(a, row, column).equals(cutCell(b, row, column))) cells.push(`${row},${column}`);
    }
  }
  return cells;
}

module.exports = {
  kColumns, kRows, kPalette, readGolden, cellPixels, screenPixels, cutCell, showsText, differingCells,
};
