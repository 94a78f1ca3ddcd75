// A computer-against-computer match at ?speed=100 from the menu to the winner and back; blinking
// won columns; the hold while the page is hidden; the program's end, its hint and its new start.

const { describe, it, before, after } = require("node:test");
const assert = require("node:assert/strict");
const { GamePage, engine, sleep, canvasPixels } = require("./support/game_page");
const {
  kRows, kColumns, readGolden, screenPixels, cellPixels, cutCell, showsText,
} = require("./support/vga_reference");

const kWhite = 15;
const kBlack = 0;
// How late a browser's timer may fire on a busy machine.
const kTimerSlackMs = 200;

function showsWinnerLine(pixels) {
  return showsText(pixels, 24, 4, "WINNAAR:  ", kWhite, kBlack) &&
      showsText(pixels, 24, 15, "  COMPUTER  (Druk op een toets)", kWhite, kBlack);
}

// Hides or shows the page as a switch of tabs does, in the page; with `atNextTimeWait`, only as
// the program next begins to wait for time.
function pageVisibility(state, atNextTimeWait) {
  const change = () => {
    Object.defineProperty(document, "visibilityState", { configurable: true, get: () => state });
    Object.defineProperty(document, "hidden", { configurable: true, get: () => state === "hidden" });
    document.dispatchEvent(new Event("visibilitychange"));
  };
  if (!atNextTimeWait) {
    change();
    return;
  }
  const wait = torvelikHost.wait;
  torvelikHost.wait = (untilMs, forKey, wake) => {
    wait.call(torvelikHost, untilMs, forKey, wake);
    if (forKey) return;
    torvelikHost.wait = wait;
    change();
  };
}

async function setVisibility(page, state) {
  await page.evaluate(pageVisibility, state, false);
}

// Cells whose pixels differ between any two of the screens.
function changingCells(screens) {
  const cells = [];
  for (let row = 1; row <= kRows; ++row) {
    for (let column = 1; column <= kColumns; ++column) {
      const first = cutCell(screens[0], row, column);
      const images = screens.map((s) => cutCell(s, row, column));
      if (images.some((image) => !image.equals(first))) cells.push({ row, column, images });
    }
  }
  return cells;
}

describe(`computer against computer at speed 100 in ${engine}`, () => {
  let game;
  before(async () => { game = await GamePage.start(); });
  after(() => game.finish());

  it("plays to the winner, blinks the won columns, and a key returns to the menu", async () => {
    const page = await game.open("?speed=100");
    const title = screenPixels(readGolden("title_menu_colour"));
    await game.waitForScreen(page, title, "title");
    await game.pressWhenAsked(page, ["1", "j", "j"]);

    const winner = await game.waitForPixels(page, showsWinnerLine, "the winner line");

    // Blinking text shows and hides for 16 frames of 70 Hz each; a second sees both phases.
    const screens = [winner];
    for (let i = 0; i < 20; ++i) {
      await sleep(50);
      screens.push(await canvasPixels(page));
    }
    const blinking = changingCells(screens);
    // The winner won at least three columns of 21 rows.
    assert.ok(blinking.length >= 63, `${blinking.length} cells blink`);
    const glyphs = [
      cellPixels({ code: 0xb0, fg: 14, bg: 0, blink: true }),  // player 1: yellow ░
      cellPixels({ code: 0xdb, fg: 4, bg: 0, blink: true }),  // player 2: red █
    ];
    const dark = cellPixels({ code: 0x20, fg: 0, bg: 0, blink: false });
    const shown = glyphs.find((glyph) => blinking[0].images.some((image) => image.equals(glyph)));
    assert.ok(shown, "the blinking cell shows neither player's block");
    for (const { row, column, images } of blinking) {
      assert.ok(row <= 21, `cell ${row},${column} blinks`);
      assert.ok(images.every((image) => image.equals(shown) || image.equals(dark)), `cell ${row},${column}`);
      assert.ok(images.some((image) => image.equals(dark)), `cell ${row},${column} never goes dark`);
    }

    await page.press("x");
    await game.waitForScreen(page, title, "title after the match");
  });

  it("stands still while the page is hidden and goes on where it stopped", async () => {
    const page = await game.open("?speed=100");
    const title = screenPixels(readGolden("title_menu_colour"));
    await game.waitForScreen(page, title, "title");
    // Hidden by the page itself as the program first waits for time after the last J: a busy
    // machine could play the whole match between two steps of the driver.
    await game.pressWhenAsked(page, ["1", "j"]);
    await page.evaluate(pageVisibility, "hidden", true);
    await game.pressWhenAsked(page, ["j"]);
    await page.waitFor(() => document.hidden);
    const clockBefore = await page.evaluate(() => torvelikHost.clock.now());
    const screenBefore = await canvasPixels(page);
    const waiting = await page.evaluate(() => torvelikHost.waiting());
    // Past the end of the wait the program stands in, and a little more for timers that run late:
    // had the page not held it, it would have gone on by then.
    await sleep(waiting.untilMs - clockBefore + kTimerSlackMs);
    assert.equal(await page.evaluate(() => torvelikHost.clock.now()), clockBefore);
    assert.deepEqual(await page.evaluate(() => torvelikHost.waiting()), waiting);
    assert.ok((await canvasPixels(page)).equals(screenBefore), "the match went on while hidden");

    await setVisibility(page, "visible");
    await game.waitForPixels(page, (pixels) => !pixels.equals(screenBefore), "the match going on");
    assert.ok(await page.evaluate(() => torvelikHost.clock.now()) > clockBefore);
    await game.waitForPixels(page, showsWinnerLine, "the winner line");
  });

  it("9 ends the program with a blank screen and a hint; a click starts it again from the title", async () => {
    const page = await game.open();
    const title = screenPixels(readGolden("title_menu_colour"));
    const hints = () => page.evaluate(() => ["hint", "restart"].map((id) => {
      const e = document.getElementById(id);
      return e.getClientRects().length > 0 ? e.textContent : "";
    }));
    await game.waitForScreen(page, title, "title");
    assert.equal((await hints())[1], "");
    await page.press("9");
    const blank = screenPixels(Array(kRows * kColumns).fill({ code: 0x20, fg: 7, bg: 0, blink: false }));
    await game.waitForScreen(page, blank, "the blank screen of the end");
    const [keys, restart] = await hints();
    assert.equal(keys, "");
    assert.match(restart, /toets.*tik op het scherm.*opnieuw/);
    await page.click("#view");
    await game.waitForScreen(page, title, "title after the end");
    assert.equal((await hints())[1], "");
    await page.press("9");
    await game.waitForScreen(page, blank, "the end once more");
    await page.press("Enter");
    await game.waitForScreen(page, title, "title after a key");
  });
});
