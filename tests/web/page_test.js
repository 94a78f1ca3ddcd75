// What the page says when the game cannot run, and what it asks of the server.

const { describe, it, before, after } = require("node:test");
const assert = require("node:assert/strict");
const { GamePage, engine } = require("./support/game_page");
const { readGolden, screenPixels } = require("./support/vga_reference");

// The line under the screen, once the page has shown it.
function noticeText(page) {
  return page.waitFor(() => {
    const notice = document.getElementById("notice");
    return !notice.hidden && notice.textContent;
  });
}

describe(`page in ${engine}`, () => {
  let game;
  before(async () => { game = await GamePage.start(); });
  after(async () => { await game.stop(); });

  it("asks only for the site's own files", async () => {
    const page = await game.open();
    await game.waitForScreen(page, screenPixels(readGolden("title_menu_colour")), "title");
    const paths = new Set((await page.requests()).map((url) => new URL(url).pathname));
    // The browser asks for the icon in its own time, perhaps after the title is drawn.
    const optional = ["/favicon.svg"];
    assert.deepEqual([...paths].filter((path) => !optional.includes(path)).sort(),
                     ["/", "/torvelik.js", "/torvelik.wasm", "/torvelik_page.js"]);
    await game.assertClean();
  });

  it("says so in words when the browser has no WebAssembly", async () => {
    const page = await game.open("", { prelude: () => { delete window.WebAssembly; } });
    assert.match(await noticeText(page), /geen WebAssembly/);
  });

  it("says so in words when a file of the game fails to load", async () => {
    for (const file of ["/torvelik.wasm", "/torvelik.js"]) {
      game.site.failing.add(file);
      try {
        const page = await game.open();
        assert.match(await noticeText(page), /TORVELIK kon niet/, file);
      } finally {
        game.site.failing.delete(file);
      }
    }
  });

  it("remembers the sound button between visits; ?mute silences one visit only", async () => {
    const page = await game.open();
    await game.waitForScreen(page, screenPixels(readGolden("title_menu_colour")), "title");
    const button = () => page.evaluate(() => {
      const e = document.getElementById("sound");
      return [e.textContent, e.getAttribute("aria-pressed")];
    });
    assert.deepEqual(await button(), ["Geluid", "true"]);
    await page.click("#sound");
    assert.deepEqual(await button(), ["Geluid", "false"]);
    await page.reload();
    await game.waitForScreen(page, screenPixels(readGolden("title_menu_colour")), "title");
    assert.deepEqual(await button(), ["Geluid", "false"]);
    await page.click("#sound");
    await page.goto(game.url("?mute"));
    await game.waitForScreen(page, screenPixels(readGolden("title_menu_colour")), "title");
    assert.deepEqual(await button(), ["Geluid", "false"]);
    await page.goto(game.url());
    await game.waitForScreen(page, screenPixels(readGolden("title_menu_colour")), "title");
    assert.deepEqual(await button(), ["Geluid", "true"]);
  });
});
