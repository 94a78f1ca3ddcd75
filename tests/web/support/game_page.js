// One test file's browser and site, and what tests ask of the game's page.

const assert = require("node:assert/strict");
const { startSite } = require("./site_server");
const { launchBrowser, openPage, canvasPixels } = require("./browser");
const { differingCells } = require("./vga_reference");

// Long enough for a slow machine; a test that meets its condition does not wait for it.
const kPatienceMs = 30000;
const kPollMs = 40;

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

class GamePage {
  static async start() {
    const site = await startSite();
    const browser = await launchBrowser();
    return new GamePage(site, browser);
  }

  constructor(site, browser) {
    this.site = site;
    this.browser = browser;
    this.pages = [];
  }

  // A fresh page at `query`. With `record`, the page notes every tone it is given, the time of
  // every screen it is shown and every prompt, in window.torvelikTestHooks; `beforeLoad` prepares
  // the page.
  async open(query = "", { record = false, beforeLoad = async () => {} } = {}) {
    const opened = await openPage(this.browser.browser, this.site.origin, query, {
      beforeLoad: async (page) => {
        if (record) await page.evaluateOnNewDocument(() => { window.torvelikTestHooks = { tones: [], shown: [], prompts: [] }; });
        await beforeLoad(page);
      },
    });
    this.pages.push(opened);
    return opened.page;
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

  // Every page stayed on the site and wrote no error to its console.
  assertClean() {
    for (const { problems, requests } of this.pages) {
      assert.deepEqual(problems, []);
      const outside = requests.filter((url) => !url.startsWith(`${this.site.origin}/`));
      assert.deepEqual(outside, [], "requests outside the site");
    }
  }

  async stop() {
    await this.browser.close();
    await this.site.close();
  }
}

module.exports = { GamePage, sleep, canvasPixels };
