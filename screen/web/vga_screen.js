// The VGA text screen on a canvas: 80x25 cells of 9x16 pixels from the 8x16 font, the 16-colour
// palette, blinking text and the underline cursor. Only changed cells are drawn, and only when
// the program shows a new screen or a blink phase turns, so a waiting page does no drawing.

const kVgaPalette = [
  0x000000, 0x0000aa, 0x00aa00, 0x00aaaa, 0xaa0000, 0xaa00aa, 0xaa5500, 0xaaaaaa,
  0x555555, 0x5555ff, 0x55ff55, 0x55ffff, 0xff5555, 0xff55ff, 0xffff55, 0xffffff,
];

class VgaScreen {
  static kColumns = 80;
  static kRows = 25;
  static kCellWidth = 9;
  static kCellHeight = 16;
  static kWidth = 720;
  static kHeight = 400;
  // The cursor is the bottom two scan lines of its cell.
  static kCursorFirstLine = 14;
  // The most rectangles a flush writes one by one.
  static kMostWrites = 32;

  constructor(canvas, fontBase64) {
    this.canvas = canvas;
    this.context = canvas.getContext("2d", { alpha: false });
    this.image = this.context.createImageData(VgaScreen.kWidth, VgaScreen.kHeight);
    this.pixels = new Uint32Array(this.image.data.buffer);
    this.font = Uint8Array.from(atob(fontBase64), (c) => c.charCodeAt(0));
    // Canvas pixels are RGBA bytes; on little-endian machines that is 0xAABBGGRR.
    this.colors = kVgaPalette.map(
      (rgb) => (0xff000000 | ((rgb & 0xff) << 16) | (rgb & 0xff00) | (rgb >> 16)) >>> 0);
    this.cells = new Uint8Array(VgaScreen.kColumns * VgaScreen.kRows * 2);
    this.cursor = { row: 1, column: 1, visible: false };
    this.blinkingCells = [];
    // How long blinking text and the cursor show and hide, as the program says.
    this.blinkHalfPeriodMs = Infinity;
    this.cursorHalfPeriodMs = Infinity;
    this.origin = performance.now();
    this.textHidden = false;
    this.cursorHidden = false;
    this.timer = null;
    this.paused = false;
    this.dirty = { left: Infinity, top: Infinity, right: -1, bottom: -1 };
    // The cells drawn since the last flush; a view that shows the picture scaled is told the
    // runs of them along the rows, and so redraws what blinks and little else.
    this.drawn = new Uint8Array(VgaScreen.kColumns * VgaScreen.kRows);
    this.onDraw = () => {};
    for (let i = 0; i < this.cells.length; i += 2) this.cells[i + 1] = 0x07;
    this.pixels.fill(this.colors[0]);
    this.context.putImageData(this.image, 0, 0);
  }

  // Takes the program's cells (character, attribute) and cursor, and draws what changed.
  show(cells, cursor) {
    this.applyPhases(performance.now());
    const oldCursor = this.cursor;
    let blinkChanged = false;
    for (let i = 0; i < cells.length; i += 2) {
      if (cells[i] === this.cells[i] && cells[i + 1] === this.cells[i + 1]) continue;
      if ((cells[i + 1] ^ this.cells[i + 1]) & 0x80) blinkChanged = true;
      this.cells[i] = cells[i];
      this.cells[i + 1] = cells[i + 1];
      this.drawCell(i / 2);
    }
    this.cursor = { ...cursor };
    if (oldCursor.row !== cursor.row || oldCursor.column !== cursor.column ||
        oldCursor.visible !== cursor.visible) {
      this.drawCell(this.cellIndex(oldCursor));
      this.drawCell(this.cellIndex(cursor));
    }
    if (blinkChanged) this.findBlinkingCells();
    this.flush();
    this.scheduleBlink();
  }

  setBlinkPeriods(textMs, cursorMs) {
    this.blinkHalfPeriodMs = textMs;
    this.cursorHalfPeriodMs = cursorMs;
  }

  // While the page is hidden nobody sees it blink: no timers run.
  pause(paused) {
    this.paused = paused;
    if (paused) {
      clearTimeout(this.timer);
      this.timer = null;
    } else {
      this.turnPhases();
    }
  }

  cellIndex(cursor) {
    return (cursor.row - 1) * VgaScreen.kColumns + (cursor.column - 1);
  }

  findBlinkingCells() {
    this.blinkingCells = [];
    for (let i = 0; i < this.cells.length; i += 2) {
      if (this.cells[i + 1] & 0x80) this.blinkingCells.push(i / 2);
    }
  }

  updatePhases(now) {
    const elapsed = now - this.origin;
    const textHidden = Math.floor(elapsed / this.blinkHalfPeriodMs) % 2 === 1;
    const cursorHidden = Math.floor(elapsed / this.cursorHalfPeriodMs) % 2 === 1;
    const changed = { text: textHidden !== this.textHidden, cursor: cursorHidden !== this.cursorHidden };
    this.textHidden = textHidden;
    this.cursorHidden = cursorHidden;
    return changed;
  }

  // Brings the blink phases up to `now` and draws the cells whose look turned with them.
  applyPhases(now) {
    const changed = this.updatePhases(now);
    if (changed.text) for (const i of this.blinkingCells) this.drawCell(i);
    if (changed.cursor && this.cursor.visible) this.drawCell(this.cellIndex(this.cursor));
  }

  turnPhases() {
    this.timer = null;
    this.applyPhases(performance.now());
    this.flush();
    this.scheduleBlink();
  }

  // A timer for the next phase that shows: none when nothing blinks.
  scheduleBlink() {
    if (this.paused || this.timer !== null) return;
    const periods = [];
    if (this.blinkingCells.length > 0) periods.push(this.blinkHalfPeriodMs);
    if (this.cursor.visible) periods.push(this.cursorHalfPeriodMs);
    if (periods.length === 0) return;
    const elapsed = performance.now() - this.origin;
    const next = Math.min(...periods.map((p) => (Math.floor(elapsed / p) + 1) * p));
    this.timer = setTimeout(() => this.turnPhases(), Math.max(0, next - elapsed));
  }

  drawCell(index) {
    const column = index % VgaScreen.kColumns;
    const row = (index - column) / VgaScreen.kColumns;
    const code = this.cells[index * 2];
    const attr = this.cells[index * 2 + 1];
    const background = this.colors[(attr >> 4) & 0x07];
    const textOff = (attr & 0x80) !== 0 && this.textHidden;
    const foreground = textOff ? background : this.colors[attr & 0x0f];
    // The line-drawing codes carry their eighth column into the ninth, so that lines join.
    const wide = code >= 0xc0 && code <= 0xdf;
    const cursorOn = this.cursor.visible && !this.cursorHidden &&
        index === this.cellIndex(this.cursor);
    const x0 = column * VgaScreen.kCellWidth;
    const y0 = row * VgaScreen.kCellHeight;
    // Only pixels that change are drawn again, here and in any scaled view.
    const pixels = this.pixels;
    let changed = 0;
    for (let line = 0; line < VgaScreen.kCellHeight; ++line) {
      let at = (y0 + line) * VgaScreen.kWidth + x0;
      const bits = this.font[code * VgaScreen.kCellHeight + line];
      // The cursor's lines show in the text colour, whatever the blink phase.
      const cursorLine = cursorOn && line >= VgaScreen.kCursorFirstLine;
      const on = cursorLine ? this.colors[attr & 0x0f] : foreground;
      const off = cursorLine ? on : background;
      for (let bit = 0x80; bit !== 0; bit >>= 1, ++at) {
        const pixel = bits & bit ? on : off;
        changed |= pixels[at] ^ pixel;
        pixels[at] = pixel;
      }
      const ninth = wide && bits & 1 ? on : off;
      changed |= pixels[at] ^ ninth;
      pixels[at] = ninth;
    }
    if (changed === 0) return;
    this.drawn[index] = 1;
    const d = this.dirty;
    d.left = Math.min(d.left, x0);
    d.top = Math.min(d.top, y0);
    d.right = Math.max(d.right, x0 + VgaScreen.kCellWidth);
    d.bottom = Math.max(d.bottom, y0 + VgaScreen.kCellHeight);
  }

  // Hands the canvas, and then the view, the changed cells as rectangles: the runs of drawn
  // cells along each row, a run joined with the one below it when they span the same columns, so
  // that a blinking column is one rectangle. Each rectangle is written on its own, for a copy of
  // the whole area around them costs as much as the pixels it spans; beyond a few dozen
  // rectangles one write of that area is the cheaper.
  flush() {
    const d = this.dirty;
    if (d.right < 0) return;
    this.dirty = { left: Infinity, top: Infinity, right: -1, bottom: -1 };
    const { kColumns, kCellWidth, kCellHeight } = VgaScreen;
    const [left, right] = [d.left / kCellWidth, d.right / kCellWidth];
    const areas = [];
    // The rectangle that ends at the row above, for each first column.
    const open = new Map();
    for (let row = d.top / kCellHeight; row < d.bottom / kCellHeight; ++row) {
      for (let column = left; column < right; ++column) {
        if (!this.drawn[row * kColumns + column]) continue;
        const first = column;
        while (column < right && this.drawn[row * kColumns + column]) this.drawn[row * kColumns + column++] = 0;
        const [x0, x1, y0, y1] = [first * kCellWidth, column * kCellWidth, row * kCellHeight, (row + 1) * kCellHeight];
        const above = open.get(x0);
        if (above && above.right === x1 && above.bottom === y0) {
          above.bottom = y1;
        } else {
          const area = { left: x0, top: y0, right: x1, bottom: y1 };
          areas.push(area);
          open.set(x0, area);
        }
      }
    }
    const parts = areas.length <= VgaScreen.kMostWrites ? areas : [d];
    for (const a of parts) this.context.putImageData(this.image, 0, 0, a.left, a.top, a.right - a.left, a.bottom - a.top);
    this.onDraw(parts);
  }
}
