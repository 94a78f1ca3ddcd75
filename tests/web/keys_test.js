// Keys as the game reads them: paging through the instructions, and a rejected key.

const { describe, it, before, after } = require("node:test");
const assert = require("node:assert/strict");
const { GamePage, engine, canvasPixels } = require("./support/game_page");
const { readGolden, screenPixels, showsText } = require("./support/vga_reference");

const kTicksPerSecond = 18.20648193359375;
const kSubTicksPerTick = 32;

describe(`keys in ${engine}`, () => {
  let game;
  before(async () => { game = await GamePage.start(); });
  after(() => game.finish());

  it("2 opens the instructions, PgDn turns the page, Escape goes back to the title", async () => {
    const page = await game.open();
    const title = screenPixels(readGolden("title_menu_colour"));
    await game.waitForScreen(page, title, "title");
    await page.press("2");
    await game.waitForScreen(page, screenPixels(readGolden("instructions_page1_colour")), "page 1");
    await page.press("PageDown");
    await game.waitForScreen(page, screenPixels(readGolden("instructions_page2_colour")), "page 2");
    await page.press("Escape");
    await game.waitForScreen(page, title, "title again");
  });

  it("a rejected key changes nothing and schedules one 200 Hz tone of 2 ticks", async () => {
    const page = await game.open("", { record: true });
    const title = screenPixels(readGolden("title_menu_colour"));
    await game.waitForScreen(page, title, "title");
    await game.pressAndSettle(page, () => page.press("3"));
    const [tone, ...more] = await page.evaluate(() => window.torvelikTestHooks.tones);
    assert.deepEqual(more, []);
    assert.equal(tone.frequency, 200);
    assert.equal(tone.length, 2 * kSubTicksPerTick);
    // The key was the first gesture, so the sound had started and the tone was scheduled.
    assert.notEqual(tone.scheduled, null);
    const seconds = tone.scheduled.end - tone.scheduled.begin;
    assert.ok(Math.abs(seconds - 2 / kTicksPerSecond) < 1e-6, `tone of ${seconds} s`);
    assert.ok((await canvasPixels(page)).equals(title), "the screen changed");
  });

  it("the game's keys do nothing else on the page; the browser keeps its own", async () => {
    const page = await game.open("", { record: true });
    const title = screenPixels(readGolden("title_menu_colour"));
    await game.waitForScreen(page, title, "title");
    // Registered after the page's own listener, so it sees what that one decided.
    await page.evaluate(() => {
      window.seenKeys = [];
      window.addEventListener("keydown", (e) => window.seenKeys.push(`${e.key}:${e.defaultPrevented}`));
    });
    await game.pressAndSettle(page, async () => {
      for (const key of ["PageDown", "ArrowDown", " ", "F1", "F5", "F12"]) await page.press(key);
      for (const modifier of ["Control", "Alt"]) await page.press("2", [modifier]);
    });
    // Last, as it takes the focus to the page's buttons.
    await page.press("Tab");
    const seen = (await page.evaluate(() => window.seenKeys)).filter((k) => !/^(Control|Alt):/.test(k));
    assert.deepEqual(seen, [
      "PageDown:true", "ArrowDown:true", " :true", "F1:true", "F5:false", "F12:false",
      "2:false", "2:false", "Tab:false",
    ]);
    // Ctrl-2 and Alt-2 were not the menu's 2.
    assert.ok((await canvasPixels(page)).equals(title), "the screen changed");
  });

  it("the name field takes accented letters; Escape there goes back to the menu", async () => {
    const page = await game.open();
    const title = screenPixels(readGolden("title_menu_colour"));
    await game.waitForScreen(page, title, "title");
    await page.press("1");
    await page.press("n");
    await page.type("Zo\u00eb\u00e9");
    // The name field starts in column 46 of row 14, black on light grey.
    await game.waitForPixels(page, (pixels) => showsText(pixels, 14, 46, "Zo\u00eb\u00e9", 0, 7), "the typed name");
    await page.press("Escape");
    await game.waitForScreen(page, title, "the menu over the set-up screen");
  });

  it("Escape in a match asks to abandon it; J goes back to the title", async () => {
    const page = await game.open();
    const title = screenPixels(readGolden("title_menu_colour"));
    await game.waitForScreen(page, title, "title");
    await game.pressWhenAsked(page, ["1", "j", "j"]);
    await game.waitForPixels(page, (pixels) => !pixels.equals(title), "the board");
    await page.press("Escape");
    await game.waitForPixels(page, (pixels) => {
      for (let row = 1; row <= 25; ++row) {
        for (let column = 1; column <= 60; ++column) {
          if (showsText(pixels, row, column, "Spel afbreken? (J/N)", 15, 5)) return true;
        }
      }
      return false;
    }, "the question to abandon");
    await page.press("j");
    await game.waitForScreen(page, title, "title after abandoning");
  });
});
