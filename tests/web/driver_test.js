// What the other browser tests take on trust from the driver, in each engine: that a page's
// errors (also once it is closed) and a request beyond 127.0.0.1 are seen, that a viewport and a
// screenshot have the size asked for, and that a tap is a touch.

const { describe, it, before, after } = require("node:test");
const assert = require("node:assert/strict");
const { GamePage, engine } = require("./support/game_page");

// The colour of device pixel (x, y) in a pattern that no two neighbours share.
const patternAt = (x, y) => [(x * 7 + y * 13) & 255, (x * y) & 255, (x ^ y) & 255];

// Covers the whole viewport with the pattern, one canvas pixel to each device pixel.
function paint(page) {
  return page.evaluate((source) => {
    const at = eval(source);
    const ratio = devicePixelRatio;
    const canvas = document.createElement("canvas");
    canvas.width = Math.round(innerWidth * ratio);
    canvas.height = Math.round(innerHeight * ratio);
    canvas.style.cssText = `position: fixed; left: 0; top: 0; z-index: 9; width: ${innerWidth}px; height: ${innerHeight}px`;
    const context = canvas.getContext("2d");
    const image = context.createImageData(canvas.width, canvas.height);
    for (let y = 0; y < canvas.height; ++y) {
      for (let x = 0; x < canvas.width; ++x) image.data.set([...at(x, y), 255], (y * canvas.width + x) * 4);
    }
    context.putImageData(image, 0, 0);
    document.body.append(canvas);
  }, patternAt.toString());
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
    await page.close();
    assert.equal((await page.problems()).join("\n"), problems, "forgotten when the page closed");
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
      await paint(page);
      const shot = await page.screenshot();
      assert.deepEqual([shot.width, shot.height], [width * deviceScaleFactor, height * deviceScaleFactor]);
      for (let y = 0; y < shot.height; ++y) {
        for (let x = 0; x < shot.width; ++x) {
          const at = (y * shot.width + x) * 4;
          const seen = [...shot.data.subarray(at, at + 4)];
          if (seen.join() !== [...patternAt(x, y), 255].join()) assert.fail(`pixel ${x},${y} is ${seen}`);
        }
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
