// The title screen with its menu, pixel for pixel, in colour and with ?mono; a bad option.

const { describe, it, before, after } = require("node:test");
const assert = require("node:assert/strict");
const { GamePage, engine } = require("./support/game_page");
const { readGolden, screenPixels } = require("./support/vga_reference");

describe(`title screen in ${engine}`, () => {
  let game;
  before(async () => { game = await GamePage.start(); });
  after(() => game.finish());

  for (const [query, golden] of [["", "title_menu_colour"], ["?mono", "title_menu_mono"]]) {
    it(`equals ${golden} at ${query || "no option"}`, async () => {
      const page = await game.open(query);
      await game.waitForScreen(page, screenPixels(readGolden(golden)), golden);
      assert.equal(await page.evaluate(() => document.title), "TORVELIK");
      assert.equal(await page.evaluate(() => document.getElementById("notice").hidden), true);
    });
  }

  // A value of any length is repeated up to its first 40 characters.
  for (const [value, repeated] of [["500", "500"], ["9".repeat(5000), `${"9".repeat(40)}…`]]) {
    it(`says what was wrong with ?speed=${value.slice(0, 8)} and plays at the default`, async () => {
      const page = await game.open(`?speed=${value}&mono`);
      await game.waitForScreen(page, screenPixels(readGolden("title_menu_mono")), "mono title");
      const notice = await page.evaluate(() => {
        const e = document.getElementById("notice");
        return e.hidden ? "" : e.textContent;
      });
      assert.equal(notice, `?speed wil een getal van 1 tot 100, niet '${repeated}'; er wordt op gewone snelheid gespeeld`);
    });
  }
});
