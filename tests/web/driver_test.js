// What the other browser tests take on trust from the driver, in each engine: that a page's
// errors and a request beyond 127.0.0.1 are seen, that a viewport and a screenshot have the size
// asked for, and that a tap is a touch.

const { describe, it, before, after } = require("node:test");
const assert = require("node:assert/strict");
const { GamePage, engine } = require("./support/game_page");

// Covers the whole viewport in one colour, over the game.
function paint(page, [r, g, b]) {
  return page.evaluate((colour) => {
    const cover = document.getElementById("test-cover") ?? document.createElement("div");
    cover.id = "test-cover";
    cover.style.cssText = `position: fixed; inset: 0; z-index: 9; background: ${colour}`;
    document.body.append(cover);
  }, `rgb(${r}, ${g}, ${b})`);
}

describe(`the driver in ${engine}`, () => {
  let game;
  before(async () => { game = await GamePage.start(); });
  after(() => game.stop());

  it("reports a console error, an uncaught error and a rejected promise", async () => {
    const page = await game.open("", {
      prelude: () => {
        console.error("kapot", 42);
        setTimeout(() => { throw new Error("boem"); }, 0);
        Promise.reject(new Error("afgewezen"));
      },
    });
    await page.waitFor(() => document.readyState === "complete");
    const problems = (await page.problems()).join("\n");
    for (const text of [/kapot 42/, /boem/, /afgewezen/]) assert.match(problems, text);
  });

  it("refuses a request beyond 127.0.0.1 and notes it", async () => {
    const page = await game.open();
    const url = "http://torvelik.invalid/probe";
    const answer = await page.evaluate((target) => fetch(target).then((r) => `answered ${r.status}`, () => "refused"), url);
    assert.equal(answer, "refused");
    assert.ok(game.browser.outside.includes(url), `${url} not among ${game.browser.outside}`);
  });

  const sizes = [
    { width: 390, height: 844 },
    { width: 844, height: 390, deviceScaleFactor: 3, touch: true },
    { width: 768, height: 1024, deviceScaleFactor: 2, touch: true },
    { width: 1280, height: 800, deviceScaleFactor: 1.5 },
  ];
  for (const size of sizes) {
    const { width, height, deviceScaleFactor = 1, touch = false } = size;
    it(`sets a viewport of ${width}x${height} at ratio ${deviceScaleFactor}${touch ? " with touch" : ""}`, async (t) => {
      const page = await game.open();
      const missing = (deviceScaleFactor !== 1 && page.lacks("deviceScale")) || (touch && page.lacks("touch"));
      if (missing) {
        t.skip(missing);
        return;
      }
      await page.setViewport(size);
      assert.deepEqual(await page.evaluate(() => [innerWidth, innerHeight, devicePixelRatio]),
                       [width, height, deviceScaleFactor]);
      assert.equal(await page.evaluate(() => matchMedia("(pointer: coarse)").matches), touch);
      const colour = [170, 85, 0];
      await paint(page, colour);
      const shot = await page.screenshot();
      assert.deepEqual([shot.width, shot.height], [width * deviceScaleFactor, height * deviceScaleFactor]);
      for (let i = 0; i < shot.data.length; i += 4) {
        if (shot.data.subarray(i, i + 3).some((value, c) => value !== colour[c]))
          assert.fail(`pixel ${i / 4} is ${[...shot.data.subarray(i, i + 4)]}`);
      }
    });
  }

  it("taps as a finger does", async (t) => {
    const page = await game.open();
    if (page.lacks("touch")) {
      t.skip(page.lacks("touch"));
      return;
    }
    await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 3, touch: true });
    await page.evaluate(() => {
      window.seen = [];
      const button = document.getElementById("sound");
      for (const type of ["touchstart", "pointerdown", "click"])
        button.addEventListener(type, (e) => window.seen.push(`${type}:${e.pointerType ?? ""}`));
    });
    await page.tap("#sound");
    assert.deepEqual(await page.evaluate(() => window.seen), ["pointerdown:touch", "touchstart:", "click:touch"]);
  });
});
