// The browser tests' one way to drive a browser, the same in the three engines, so that each test
// file is written once and CTest runs it in each (TORVELIK_BROWSER picks one; chromium if unset):
//   chromium  Debian's Chromium, headless, through puppeteer-core (DevTools protocol)
//   firefox   Debian's Firefox ESR, headless, through puppeteer-core (WebDriver BiDi)
//   webkit    Debian's WebKitWebDriver and its MiniBrowser under Xvfb, through selenium-webdriver
//
// Most tests reach it through GamePage (game_page.js), which adds the site and the game's screen.
//
//   const browser = await launchBrowser(engineName = engine, { pixelRatio })
//       `pixelRatio`: the device pixels to a CSS pixel of the screen the browser believes it has
//       (needs "deviceScale"). Pages are then laid out and drawn as on such a screen; a ratio set
//       with setViewport is emulated, and Chromium lays out in CSS pixels and scales the result.
//   const page = await browser.open(url, { prelude })
//       a new page (a tab or window) at `url`, 1024x800 CSS pixels. `prelude` is a function, or a
//       list of them, that the page runs before its own scripts at every load; like every
//       function given to the page it is sent as text, so it uses nothing from the test's scope.
//   page.engine                       "chromium", "firefox" or "webkit"
//   page.lacks(feature)               null when the engine can, else the reason it cannot, for
//                                     t.skip(reason): "touch" (a touch screen: pointer: coarse,
//                                     touch events and page.tap), "deviceScale" (a device pixel
//                                     ratio other than 1), "cdp" (the DevTools protocol through
//                                     page.puppeteer.createCDPSession)
//   await page.goto(url), page.reload()
//   await page.evaluate(fn, ...args)  what fn returns in the page, awaited; plain data in and out
//   await page.waitFor(fn, ...args)   runs fn in the page until it returns something truthy, and
//                                     returns that; fails after 30 s
//   await page.press(key, modifiers)  one key by its KeyboardEvent.key: "2", "j", "ë", "Enter",
//                                     "Escape", "PageDown", "F5", " ", ...; modifiers such as
//                                     ["Control"] are held meanwhile
//   await page.type(text)             each character as one key press
//   await page.click(selector)        a mouse click in the middle of the element
//   await page.tap(selector)          a touch tap there; needs "touch" and a touch viewport
//   await page.setViewport({ width, height, deviceScaleFactor, touch = false })
//                                     the page's size in CSS pixels, at the ratio of the
//                                     browser's screen unless `deviceScaleFactor` emulates
//                                     another; `touch` makes it a phone's or tablet's touch
//                                     screen (and reloads the page in Chromium)
//   await page.screenshot()           the viewport in device pixels, { width, height, data RGBA }
//   await page.problems()             console errors and uncaught errors so far, as text
//   await page.requests()             the URLs of the document and of what it has loaded
//   page.puppeteer                    the puppeteer Page in Chromium and Firefox, else null
//   await page.close()                its problems and requests can still be read
//   browser.outside                   every request beyond 127.0.0.1 (each one is refused)
//   await browser.close()
//   lacks(engineName, feature)        page.lacks before any page is open, to skip a whole suite

const { startNetworkGuard } = require("./network_guard");
const { sleep, lacks } = require("./driver_page");
const { launchPuppeteer } = require("./puppeteer_engine");
const { launchWebKit } = require("./webkit_engine");

const kEngines = ["chromium", "firefox", "webkit"];

// The script text that calls each function of a prelude.
const preludeSource = (prelude) => [].concat(prelude ?? []).map((fn) => `(${fn})();`).join("\n");
const engine = process.env.TORVELIK_BROWSER || "chromium";
if (!kEngines.includes(engine)) throw new Error(`TORVELIK_BROWSER=${engine}: not one of ${kEngines.join(", ")}`);

async function launchBrowser(engineName = engine, { pixelRatio } = {}) {
  if (pixelRatio && pixelRatio !== 1 && lacks(engineName, "deviceScale"))
    throw new Error(`${engineName}: ${lacks(engineName, "deviceScale")}`);
  const guard = await startNetworkGuard();
  try {
    const browser = engineName === "webkit"
      ? await launchWebKit(guard)
      : await launchPuppeteer(engineName, guard, pixelRatio);
    const close = browser.close.bind(browser);
    const open = browser.open.bind(browser);
    return Object.assign(browser, {
      outside: guard.outside,
      open: (url, { prelude } = {}) => open(url, preludeSource(prelude)),
      async close() {
        try {
          await close();
        } finally {
          await guard.close();
        }
      },
    });
  } catch (error) {
    await guard.close();
    throw error;
  }
}

module.exports = { engine, kEngines, launchBrowser, lacks, sleep };
