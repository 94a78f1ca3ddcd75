// One test file's browser and site, and what tests ask of the game's page:
//   const game = await GamePage.start(engineName, { serve, pixelRatio })
//                                              the built site on 127.0.0.1 (`serve` as startSite
//                                              takes it) and a browser (`pixelRatio` as
//                                              launchBrowser takes it)
//   await game.open(query, { record, prelude })  a page (see browser.js) at the site's `query`, as
//                                              a first visit: in a folder of the site of its own
//                                              (see site_server.js), where no service worker or
//                                              cached file of another page serves it
//   game.url(query)                            the site's address with `query`
//   game.firstVisitUrl(query)                  the same in a folder no page has visited yet
//   game.path(url)                             the path of a page's request in the site
//   game.site.failing, game.site.holdBack(path)  paths whose connection the site drops, or holds
//   await canvasPixels(page)                   the game's 720x400 screen, RGBA
//   await game.waitForScreen(page, pixels, what), game.waitForPixels(page, predicate, what)
//   await game.pressAndSettle(page, press)     keys pressed, and all they brought about done
//   await game.finish()                        for `after`: assertClean, then stop in any case

const assert = require("node:assert/strict");
const { startSite, sitePath } = require("./site_server");
const { engine, launchBrowser, sleep } = require("./browser");
const { differingCells } = require("./vga_reference");

// Long enough for a slow machine; a test that meets its condition does not wait for it.
const kPatienceMs = 30000;
const kPollMs = 40;

// The canvas's 720x400 pixels as RGBA bytes.
async function canvasPixels(page) {
  const base64 = await page.evaluate(() => {
    const canvas = document.getElementById("screen");
    const data = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
    let text = "";
    for (let i = 0; i < data.length; i += 0x8000)
      text += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
    return btoa(text);
  });
  return Buffer.from(base64, "base64");
}

class GamePage {
  // The site, and a browser of `engineName` (by default the one TORVELIK_BROWSER names).
  static async start(engineName = engine, { serve = {}, pixelRatio } = {}) {
    const site = await startSite(serve);
    try {
      return new GamePage(site, await launchBrowser(engineName, { pixelRatio }));
    } catch (error) {
      await site.close();
      throw error;
    }
  }

  constructor(site, browser) {
    this.site = site;
    this.browser = browser;
    this.pages = [];
    this.visits = 0;
  }

  // A fresh page at `query` ("?mono", ...). With `record`, the page notes every tone it is given,
  // the time of every screen it is shown, of every start of a wait for a key and every prompt,
  // in window.torvelikTestHooks; `prelude` runs in the page before its own scripts (see
  // browser.js).
  async open(query = "", { record = false, prelude } = {}) {
    const preludes = [];
    if (record) {
      preludes.push(() => { window.torvelikTestHooks = { tones: [], shown: [], keyWaits: [], prompts: [] }; });
    }
    if (prelude) preludes.push(prelude);
    const page = await this.browser.open(this.firstVisitUrl(query), { prelude: preludes });
    this.pages.push(page);
    return page;
  }

  url(query = "") {
    return `${this.site.origin}/${query}`;
  }

  // The site's address with `query` in a folder no page has visited yet.
  firstVisitUrl(query = "") {
    this.visits += 1;
    return `${this.site.origin}/visit${this.visits}/${query}`;
  }

  path(url) {
    return sitePath(new URL(url).pathname);
  }

  // Waits until the canvas shows exactly `expected`; fails naming the cells that differ.
  async waitForScreen(page, expected, what) {
    const deadline = Date.now() + kPatienceMs;
    let pixels;
    do {
      pixels = await canvasPixels(page);
      if (pixels.equals(expected)) return pixels;
      await sleep(kPollMs);
    } while (Date.now() < deadline);
    const cells = differingCells(pixels, expected);
    assert.fail(`${what}: ${cells.length} cells differ, first ${cells.slice(0, 8).join(" ")}`);
  }

  // Waits until `predicate(pixels)` holds for the canvas.
  async waitForPixels(page, predicate, what) {
    const deadline = Date.now() + kPatienceMs;
    do {
      const pixels = await canvasPixels(page);
      if (predicate(pixels)) return pixels;
      await sleep(kPollMs);
    } while (Date.now() < deadline);
    assert.fail(`never seen: ${what}`);
  }

  // Presses each of `keys` once the program asks for it: it waits for a key, with none typed
  // ahead, at a prompt that answers this one; the next key waits until the page has had this one
  // and the program has taken it. Keys typed faster than that may be discarded before the next
  // question, as the game discards keys typed ahead, on a slow machine (a driver's key may reach
  // the page only after the driver has returned).
  async pressWhenAsked(page, keys) {
    await page.evaluate(() => {
      const { keyboard } = torvelikHost;
      if (keyboard.pushedCount !== undefined) return;
      keyboard.pushedCount = 0;
      const push = keyboard.push.bind(keyboard);
      keyboard.push = (key) => {
        ++keyboard.pushedCount;
        push(key);
      };
    });
    for (const key of keys) {
      await page.waitFor((key) => {
        const { prompt } = torvelikHost;
        return torvelikHost.waiting()?.forKey === true && !torvelikHost.keyboard.hasKey() &&
            (prompt.anyKey || prompt.keys.some((answered) => answered.name.toUpperCase() === key.toUpperCase()));
      }, key);
      const pushed = await page.evaluate(() => torvelikHost.keyboard.pushedCount);
      await page.press(key);
      await page.waitFor((pushed) => torvelikHost.keyboard.pushedCount > pushed && !torvelikHost.keyboard.hasKey(), pushed);
    }
  }

  // Runs `press` once the program waits for a key, then waits until the program has done all
  // that the keys pressed brought about: it waits for a key again, with none left over. At
  // least one of the keys must be one the game reads. Needs a page opened with `record`.
  async pressAndSettle(page, press) {
    const settled = (after) => window.torvelikTestHooks.keyWaits.length > after &&
        torvelikHost.waiting()?.forKey === true && !torvelikHost.keyboard.hasKey();
    await page.waitFor(settled, 0);
    const before = await page.evaluate(() => window.torvelikTestHooks.keyWaits.length);
    await press();
    await page.waitFor(settled, before);
  }

  // Every page stayed on the site and wrote no error to its console, and the browser reached for
  // nothing beyond this machine.
  async assertClean() {
    for (const page of this.pages) {
      assert.deepEqual(await page.problems(), []);
      const outside = (await page.requests()).filter((url) => !url.startsWith(`${this.site.origin}/`));
      assert.deepEqual(outside, [], "requests outside the site");
    }
    assert.deepEqual(this.browser.outside, [], "requests beyond 127.0.0.1");
  }

  // assertClean, and the browser and site stopped whatever it found.
  async finish() {
    try {
      await this.assertClean();
    } finally {
      await this.stop();
    }
  }

  async stop() {
    try {
      await this.browser.close();
    } finally {
      await this.site.close();
    }
  }
}

module.exports = { GamePage, engine, sleep, canvasPixels };
