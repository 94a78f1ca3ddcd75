// What a page of the browser tests does the same way in every engine, on top of what each
// engine's page does in its own way (see browser.js for the whole of it).

const { decodePng } = require("./png");

const kPatienceMs = 30000;
const kPollMs = 40;
const kViewport = { width: 1024, height: 800 };

// What each engine cannot do, and why.
const kLacks = {
  chromium: {},
  firefox: {
    touch: "Firefox emulates no touch screen over WebDriver BiDi: no pointer: coarse, no touch points",
    cdp: "the DevTools protocol is Chromium's",
  },
  webkit: {
    touch: "WebKitWebDriver sends no touch input and MiniBrowser emulates no touch screen",
    deviceScale: "MiniBrowser's device pixel ratio is that of its screen, 1 under Xvfb",
    cdp: "the DevTools protocol is Chromium's",
  },
};

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Null when the engine can do `feature`, else the reason it cannot.
function lacks(engineName, feature) {
  if (!["touch", "deviceScale", "cdp"].includes(feature)) throw new Error(`no feature ${feature}`);
  return kLacks[engineName][feature] ?? null;
}

// What every engine's page does the same way, on top of its own evaluate, press, problemsSoFar,
// closeWindow and the rest.
class Page {
  constructor(engineName) {
    this.engine = engineName;
  }

  lacks(feature) {
    return lacks(this.engine, feature);
  }

  // Fails with the reason when the engine lacks `feature`.
  need(feature) {
    const reason = this.lacks(feature);
    if (reason) throw new Error(`${this.engine}: ${reason}`);
  }

  async type(text) {
    for (const ch of text) await this.press(ch);
  }

  async waitFor(fn, ...args) {
    const deadline = Date.now() + kPatienceMs;
    for (;;) {
      const value = await this.evaluate(fn, ...args);
      if (value) return value;
      if (Date.now() > deadline) throw new Error(`never came true in the page: ${fn}`);
      await sleep(kPollMs);
    }
  }

  async screenshot() {
    return decodePng(await this.screenshotPng());
  }

  async problems() {
    return this.closed ? this.closed.problems : this.problemsSoFar();
  }

  async requests() {
    if (this.closed) return this.closed.requests;
    return this.evaluate(() => [location.href, ...performance.getEntriesByType("resource").map((e) => e.name)]);
  }

  // What the page noted can still be read once it is closed.
  async close() {
    this.closed = { problems: await this.problems(), requests: await this.requests() };
    await this.closeWindow();
  }
}

module.exports = { Page, kViewport, lacks, sleep };
