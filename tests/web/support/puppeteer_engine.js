// Chromium and Firefox through puppeteer-core: the DevTools protocol and WebDriver BiDi.

const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { Page, kViewport } = require("./driver_page");

// A puppeteer Page that notes its console errors, uncaught errors and failed requests.
class PuppeteerPage extends Page {
  constructor(engineName, browser, page) {
    super(engineName);
    this.browser = browser;
    this.puppeteer = page;
    this.noted = [];
    page.on("console", (message) => {
      if (message.type() === "error") this.noted.push(`console: ${message.text()}`);
    });
    page.on("pageerror", (error) => this.noted.push(`page error: ${error.message}`));
    page.on("requestfailed", (request) => this.noted.push(`request failed: ${request.url()}`));
  }

  async goto(url) {
    await this.puppeteer.goto(url);
  }

  async reload() {
    await this.puppeteer.reload();
  }

  async evaluate(fn, ...args) {
    return this.puppeteer.evaluate(fn, ...args);
  }

  // Input goes to the page in front, as a person's would.
  async toFront() {
    if (this.browser.front === this) return;
    await this.puppeteer.bringToFront();
    this.browser.front = this;
  }

  async press(key, modifiers = []) {
    await this.toFront();
    const keyboard = this.puppeteer.keyboard;
    for (const modifier of modifiers) await keyboard.down(modifier);
    try {
      await keyboard.press(key);
    } catch (error) {
      // Chromium's puppeteer knows only the keys of a US keyboard; a character beyond them is
      // sent as the key of a keyboard that has it.
      if (this.engine !== "chromium" || !/Unknown key/.test(error.message)) throw error;
      const session = await this.puppeteer.createCDPSession();
      await session.send("Input.dispatchKeyEvent", { type: "keyDown", key, text: key });
      await session.send("Input.dispatchKeyEvent", { type: "keyUp", key });
      await session.detach();
    }
    for (const modifier of [...modifiers].reverse()) await keyboard.up(modifier);
  }

  async click(selector) {
    await this.toFront();
    await this.puppeteer.click(selector);
  }

  async tap(selector) {
    this.need("touch");
    await this.toFront();
    await this.puppeteer.tap(selector);
  }

  async setViewport({ width, height, deviceScaleFactor, touch = false }) {
    if (deviceScaleFactor !== undefined && deviceScaleFactor !== 1) this.need("deviceScale");
    if (touch) this.need("touch");
    await this.puppeteer.setViewport({
      // 0 leaves the ratio of the browser's screen.
      width, height, deviceScaleFactor: deviceScaleFactor ?? 0, hasTouch: touch, isMobile: touch,
      isLandscape: width > height,
    });
  }

  async screenshotPng() {
    return this.puppeteer.screenshot({ type: "png" });
  }

  async problemsSoFar() {
    return [...this.noted];
  }

  async closeWindow() {
    if (this.browser.front === this) this.browser.front = null;
    await this.puppeteer.close();
  }
}

async function launchPuppeteer(engineName, guard, pixelRatio) {
  const puppeteer = require("puppeteer-core");
  const [host, port] = [new URL(guard.url).hostname, Number(new URL(guard.url).port)];
  let browser;
  let profile = null;
  if (engineName === "chromium") {
    profile = fs.mkdtempSync(path.join(os.tmpdir(), "torvelik-chromium-"));
    browser = await puppeteer.launch({
      // The program itself: Debian's /usr/bin/chromium adds Google's API keys and extension
      // updates, which call Google's servers.
      executablePath: process.env.TORVELIK_CHROMIUM ?? "/usr/lib/chromium/chromium",
      headless: true,
      userDataDir: profile,
      args: [
        "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
        "--disable-background-networking", "--disable-component-update", "--disable-sync",
        "--autoplay-policy=user-gesture-required",
        // 127.0.0.1 goes past the proxy, as it always does in Chromium.
        `--proxy-server=${guard.url}`,
        // Calls home that the switches above leave: the clock, the component updater (which
        // --disable-component-update does not stop) and the Google account.
        "--disable-features=NetworkTimeServiceQuerying",
        `--component-updater=url-source=${guard.url}/`,
        `--gaia-url=${guard.url}/`,
        ...(pixelRatio ? [`--force-device-scale-factor=${pixelRatio}`] : []),
      ],
    });
  } else {
    // puppeteer makes the profile, with preferences that keep most of Firefox's own services
    // quiet; the rest are turned off here.
    browser = await puppeteer.launch({
      browser: "firefox",
      executablePath: process.env.TORVELIK_FIREFOX ?? "/usr/bin/firefox-esr",
      headless: true,
      // Firefox's own guard: no connection beyond this machine.
      env: { ...process.env, MOZ_DISABLE_NONLOCAL_CONNECTIONS: "1" },
      extraPrefsFirefox: {
        "network.proxy.type": 1,
        "network.proxy.http": host,
        "network.proxy.http_port": port,
        "network.proxy.ssl": host,
        "network.proxy.ssl_port": port,
        "network.proxy.allow_hijacking_localhost": false,
        // No remote settings service; a release of Firefox takes this only with the variable
        // below.
        "services.settings.server": "data:,#remote-settings-dummy/v1",
        ...(pixelRatio ? { "layout.css.devPixelsPerPx": String(pixelRatio) } : {}),
      },
    });
  }
  return {
    engine: engineName,
    front: null,
    puppeteer: browser,
    async open(url, prelude) {
      const page = new PuppeteerPage(engineName, this, await browser.newPage());
      this.front = page;
      // 0 leaves the ratio of the browser's screen.
      await page.puppeteer.setViewport({ ...kViewport, deviceScaleFactor: 0 });
      if (prelude) await page.puppeteer.evaluateOnNewDocument(prelude);
      await page.goto(url);
      return page;
    },
    async close() {
      await browser.close();
      if (profile) fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

module.exports = { launchPuppeteer };
