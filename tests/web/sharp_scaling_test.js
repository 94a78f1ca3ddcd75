// The picture on the page at phone, tablet and desktop sizes and pixel ratios: every VGA pixel as
// wide and as high as every other, at most one mixed device pixel at each of its edges, the 4:3
// shape of the monitor, as large as the screen's box allows. Measured on screenshots, in device
// pixels, of a screen of thin lines: 80 columns of "│" (strokes two VGA pixels wide) and 25 rows
// of "─" (strokes one VGA pixel high). And the game's own screens as they change, each device
// pixel against the mean of the VGA pixels it covers, worked out here.

const { describe, it, before, after } = require("node:test");
const assert = require("node:assert/strict");
const { GamePage, engine } = require("./support/game_page");
const { lacks } = require("./support/browser");
const { kColumns, kRows, readGolden, screenPixels } = require("./support/vga_reference");

const kCellWidth = 9;
const kCellHeight = 16;
// How far a stroke's measured width may stray: the mixed pixels' colours are rounded to bytes.
const kTolerance = 0.05;
// How far its measured middle may stray: a mixed pixel counts at its own middle, not at the middle
// of the part the stroke covers.
const kPlaceTolerance = 0.25;

// Sizes in CSS pixels on screens of each pixel ratio: the desktop of the complaint (1.78 device
// pixels to a VGA pixel), laptops with a fractional ratio, a phone both ways, a tablet.
const kScreens = [
  { pixelRatio: 1, sizes: [[1280, 800], [1024, 768]] },
  { pixelRatio: 1.25, sizes: [[1366, 768]] },
  { pixelRatio: 1.5, sizes: [[1920, 1080]] },
  { pixelRatio: 2, sizes: [[768, 1024]] },
  { pixelRatio: 3, sizes: [[390, 844], [844, 390]] },
];

// Until the page has shown what it drew.
const shown = (page) => page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));

// Shows the cells (character, attribute, ...) through the page's own screen.
async function showCells(page, cells) {
  await page.evaluate((cells) => { torvelikHost.screen.show(Uint8Array.from(cells), { row: 1, column: 1, visible: false }); }, [...cells]);
  await shown(page);
}

// Fills the screen with one character, white on black.
async function fillScreen(page, code) {
  await showCells(page, Array.from({ length: kColumns * kRows * 2 }, (_, i) => (i % 2 ? 0x0f : code)));
}

// For each of `size` device pixels along an axis, the VGA pixels it covers and the share of it
// each covers.
function shares(vgaSize, size) {
  const table = [];
  for (let i = 0; i < size; ++i) {
    const begin = (i * vgaSize) / size;
    const end = ((i + 1) * vgaSize) / size;
    const taps = [];
    for (let j = Math.floor(begin); j < end; ++j) taps.push([j, (Math.min(end, j + 1) - Math.max(begin, j)) / (end - begin)]);
    table.push(taps);
  }
  return table;
}

// Where the picture lies in a shot of a screen of full blocks: its white.
function pictureRect(shot) {
  let [left, top, right, bottom] = [shot.width, shot.height, -1, -1];
  for (let y = 0; y < shot.height; ++y) {
    for (let x = 0; x < shot.width; ++x) {
      if (shot.data.readUInt32BE((y * shot.width + x) * 4) !== 0xffffffff) continue;
      [left, top, right, bottom] = [Math.min(left, x), Math.min(top, y), Math.max(right, x), Math.max(bottom, y)];
    }
  }
  return { left, top, width: right - left + 1, height: bottom - top + 1 };
}

// Every device pixel of the picture opaque and within 2 of the mean of the VGA pixels `vga`
// (720x400 RGBA) that it covers.
function assertPicture(shot, rect, vga, what) {
  const columns = shares(720, rect.width);
  const rows = shares(400, rect.height);
  let worst = { difference: 0 };
  for (let y = 0; y < rect.height; ++y) {
    for (let x = 0; x < rect.width; ++x) {
      const at = ((rect.top + y) * shot.width + rect.left + x) * 4;
      if (shot.data[at + 3] !== 255) assert.fail(`${what}: pixel ${x},${y} of the picture is not opaque: ${shot.data.subarray(at, at + 4).join(",")}`);
      for (let c = 0; c < 3; ++c) {
        let expected = 0;
        for (const [row, down] of rows[y]) for (const [column, across] of columns[x]) expected += down * across * vga[(row * 720 + column) * 4 + c];
        const difference = Math.abs(shot.data[at + c] - expected);
        if (difference > worst.difference) worst = { difference, x, y, c, expected, actual: shot.data[at + c] };
      }
    }
  }
  assert.ok(worst.difference <= 2, `${what}: ${JSON.stringify(worst)}`);
}

// How white each pixel of a line through the shot is, 0 to 1, from `begin` to `end`; fails on a
// pixel that is not a mix of white and black.
function whiteness(shot, { x, y, across, begin, end }) {
  const values = [];
  for (let i = begin; i < end; ++i) {
    const at = ((across ? y : i) * shot.width + (across ? i : x)) * 4;
    const [red, green, blue] = shot.data.subarray(at, at + 3);
    assert.ok(red === green && green === blue, `pixel ${across ? i : x},${across ? y : i} is tinted: ${red},${green},${blue}`);
    values.push(red / 255);
  }
  return values;
}

// The strokes along a line: where each starts and ends, how much of a device pixel it covers in
// all, and where its middle is. Inside a stroke every pixel is fully white; only the first and
// the last may be mixed.
function strokes(values, what) {
  const found = [];
  for (let i = 0; i < values.length;) {
    if (values[i] === 0) {
      ++i;
      continue;
    }
    let end = i;
    let cover = 0;
    let moment = 0;
    while (end < values.length && values[end] > 0) {
      cover += values[end];
      moment += values[end] * (end + 0.5);
      ++end;
    }
    for (let k = i + 1; k < end - 1; ++k) assert.equal(values[k], 1, `${what}: a mixed pixel inside the stroke at ${i}..${end}`);
    found.push({ begin: i, end, cover, middle: moment / cover });
    i = end;
  }
  return found;
}

// The covers of all strokes agree; returns the size of one VGA pixel in device pixels, from the
// strokes' distance apart, after checking that the covers match it.
function evenStrokes(found, count, pitch, strokePixels, what) {
  assert.equal(found.length, count, `${what}: strokes`);
  const covers = found.map((s) => s.cover);
  const spread = Math.max(...covers) - Math.min(...covers);
  assert.ok(spread <= kTolerance, `${what}: strokes cover ${Math.min(...covers).toFixed(3)} to ${Math.max(...covers).toFixed(3)} device pixels`);
  const size = (found.at(-1).middle - found[0].middle) / ((count - 1) * pitch);
  for (const [i, stroke] of found.entries()) {
    assert.ok(Math.abs(stroke.cover - strokePixels * size) <= kTolerance, `${what}: stroke ${i} covers ${stroke.cover}, not ${strokePixels * size}`);
    const expected = found[0].middle + i * pitch * size;
    assert.ok(Math.abs(stroke.middle - expected) <= kPlaceTolerance, `${what}: stroke ${i} at ${stroke.middle}, not ${expected}`);
  }
  return size;
}

describe(`the picture in ${engine}`, () => {
  let game;
  before(async () => { game = await GamePage.start(); });
  after(() => game.finish());

  it("keeps the program's own 720x400 canvas and shows it scaled in another", async () => {
    const page = await game.open();
    await game.waitForScreen(page, screenPixels(readGolden("title_menu_colour")), "title");
    const canvases = await page.evaluate(() => [...document.querySelectorAll("#screen-box canvas")].map((c) => ({
      id: c.id, width: c.width, height: c.height, shown: c.getClientRects().length > 0,
    })));
    assert.deepEqual(canvases.map(({ id, shown }) => [id, shown]), [["screen", false], ["view", true]]);
    assert.deepEqual([canvases[0].width, canvases[0].height], [720, 400]);
  });

  it("shows the first screen whole, its black cells among the rest, at the size the page was laid out in", async () => {
    // The program waits until the view has its size: the title is then the first picture drawn
    // into it, and its black cells, unchanged since the screen started black, are never drawn.
    const release = game.site.holdBack("/torvelik.wasm");
    const page = await game.open();
    await page.waitFor(() => document.getElementById("view").width > 0);
    await shown(page);
    release();
    const title = screenPixels(readGolden("title_menu_colour"));
    await game.waitForScreen(page, title, "title");
    await shown(page);
    const first = await page.screenshot();
    await fillScreen(page, 0xdb);  // █
    assertPicture(first, pictureRect(await page.screenshot()), title, "the first title");
  });

  it("shows each device pixel as the VGA pixels it covers, as the screens change", async () => {
    const page = await game.open();
    const title = screenPixels(readGolden("title_menu_colour"));
    await game.waitForScreen(page, title, "title");
    const titleCells = await page.evaluate(() => [...torvelikHost.screen.cells]);
    await fillScreen(page, 0xdb);  // █
    const rect = pictureRect(await page.screenshot());
    await showCells(page, titleCells);
    assertPicture(await page.screenshot(), rect, title, "title");
    await page.press("2");
    for (const [golden, key] of [["instructions_page1_colour", "PageDown"], ["instructions_page2_colour", "PageDown"], ["instructions_page3_colour", null]]) {
      const vga = screenPixels(readGolden(golden));
      await game.waitForScreen(page, vga, golden);
      await shown(page);
      assertPicture(await page.screenshot(), rect, vga, golden);
      if (key) await page.press(key);
    }
  });
});

for (const { pixelRatio, sizes } of kScreens) {
  describe(`the picture in ${engine} on a screen of pixel ratio ${pixelRatio}`, { skip: (pixelRatio !== 1 && lacks(engine, "deviceScale")) || false }, () => {
    let game;
    // One page for all sizes, as a window that is resized or a phone that is turned.
    let page;
    before(async () => {
      game = await GamePage.start(engine, { pixelRatio });
      page = await game.open();
      await game.waitForScreen(page, screenPixels(readGolden("title_menu_colour")), "title");
    });
    after(() => game.finish());

    for (const [width, height] of sizes) {
      const name = `${width}x${height}`;
      it(`is even at ${name}`, async () => {
        await page.setViewport({ width, height });
        const box = await page.evaluate(() => {
          const r = document.getElementById("screen-box").getBoundingClientRect();
          return { left: r.left, top: r.top, width: r.width, height: r.height };
        });
        const device = (css) => Math.round(css * pixelRatio);
        const row = { y: device(box.top + box.height / 2), across: true, begin: device(box.left), end: device(box.left + box.width) };
        const column = { x: device(box.left + box.width / 2), across: false, begin: device(box.top), end: device(box.top + box.height) };

        await fillScreen(page, 0xb3);  // │
        const across = strokes(whiteness(await page.screenshot(), row), `${name} across`);
        const pixelWidth = evenStrokes(across, kColumns, kCellWidth, 2, `${name} across`);

        await fillScreen(page, 0xc4);  // ─
        const down = strokes(whiteness(await page.screenshot(), column), `${name} down`);
        const pixelHeight = evenStrokes(down, kRows, kCellHeight, 1, `${name} down`);

        // 720x400 VGA pixels make a 4:3 picture, which fills the box one way.
        assert.ok(Math.abs((720 * pixelWidth) / (400 * pixelHeight) - 4 / 3) < 0.01, `${name}: ${pixelWidth} by ${pixelHeight}`);
        const fillsWidth = Math.abs(720 * pixelWidth - box.width * pixelRatio) <= 1;
        const fillsHeight = Math.abs(400 * pixelHeight - box.height * pixelRatio) <= 1;
        assert.ok(fillsWidth || fillsHeight, `${name}: ${720 * pixelWidth} by ${400 * pixelHeight} in ${box.width} by ${box.height}`);
      });
    }
  });
}
