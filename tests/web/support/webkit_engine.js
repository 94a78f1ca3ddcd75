// WebKit: Debian's WebKitWebDriver starts its MiniBrowser on an Xvfb screen of its own, driven
// through selenium-webdriver over classic WebDriver. Classic WebDriver can neither run a script
// before the page's nor read the console, so the network guard puts a script at the top of
// every HTML page that notes the page's errors, followed by the test's prelude.

const { spawn } = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { Builder, By, Key } = require("selenium-webdriver");
const remote = require("selenium-webdriver/remote");
const portprober = require("selenium-webdriver/net/portprober");
const { Page, kViewport, sleep } = require("./driver_page");

const kDriver = process.env.TORVELIK_WEBKIT_DRIVER ?? "/usr/bin/WebKitWebDriver";
const kMiniBrowser = process.env.TORVELIK_MINIBROWSER ??
    "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser";
// Big enough for a window of any viewport a test sets.
const kScreen = "2560x2560x24";
// MiniBrowser's toolbar would keep its window at least 447 pixels wide, wider than a phone;
// shrunk to nothing, it lets the window take any size. The page's own controls do not use it.
const kToolbarStyle =
    "* { min-width: 0; min-height: 0; padding: 0; margin: 0; border-width: 0; font-size: 1px; }\n";

const kResizeMs = 5000;
const kPollMs = 20;

const kProblems = "__torvelikDriverProblems";
// Notes what Chromium's and Firefox's drivers report of themselves: console errors and uncaught
// errors, also of promises.
const kNoteProblems = `(() => {
  const problems = [];
  Object.defineProperty(window, "${kProblems}", { value: problems });
  const error = console.error.bind(console);
  console.error = (...args) => {
    problems.push("console: " + args.join(" "));
    error(...args);
  };
  window.addEventListener("error", (e) => problems.push("page error: " + e.message));
  window.addEventListener("unhandledrejection", (e) =>
      problems.push("page error: " + (e.reason && e.reason.message || e.reason)));
})();`;

// KeyboardEvent.key names as WebDriver's key codes.
const kKeys = {
  Enter: Key.ENTER, Escape: Key.ESCAPE, Tab: Key.TAB, Backspace: Key.BACK_SPACE,
  PageUp: Key.PAGE_UP, PageDown: Key.PAGE_DOWN, Home: Key.HOME, End: Key.END,
  Insert: Key.INSERT, Delete: Key.DELETE, ArrowUp: Key.ARROW_UP, ArrowDown: Key.ARROW_DOWN,
  ArrowLeft: Key.ARROW_LEFT, ArrowRight: Key.ARROW_RIGHT, Control: Key.CONTROL, Alt: Key.ALT,
  Shift: Key.SHIFT, Meta: Key.META,
  ...Object.fromEntries(Array.from({ length: 12 }, (_, i) => [`F${i + 1}`, Key[`F${i + 1}`]])),
};

function webDriverKey(key) {
  if ([...key].length === 1) return key;
  if (!(key in kKeys)) throw new Error(`no WebDriver code for the key ${key}`);
  return kKeys[key];
}

class WebKitPage extends Page {
  constructor(browser, handle) {
    super("webkit");
    this.browser = browser;
    this.handle = handle;
    this.puppeteer = null;
    this.prelude = kNoteProblems;
    // Problems of documents this page has left.
    this.earlier = [];
  }

  // Runs `work` with this page's window as WebDriver's current one; one command at a time.
  run(work) {
    return this.browser.run(this, work);
  }

  async navigate(go) {
    await this.run(async (driver) => {
      this.earlier.push(...await this.current(driver));
      this.browser.guard.prelude = this.prelude;
      await go(driver);
      if (!await driver.executeScript(`return Array.isArray(window.${kProblems});`))
        this.earlier.push("driver: the script that notes the page's errors did not run (kept out by a " +
                          "Content-Security-Policy, or the page did not come over HTTP)");
    });
  }

  async current(driver) {
    try {
      return await driver.executeScript(`return window.${kProblems} || [];`);
    } catch {
      return [];
    }
  }

  goto(url) {
    return this.navigate((driver) => driver.get(url));
  }

  reload() {
    return this.navigate((driver) => driver.navigate().refresh());
  }

  evaluate(fn, ...args) {
    return this.run((driver) => driver.executeScript(`return (${fn}).apply(null, arguments);`, ...args));
  }

  press(key, modifiers = []) {
    return this.run(async (driver) => {
      let actions = driver.actions();
      for (const modifier of modifiers) actions = actions.keyDown(webDriverKey(modifier));
      actions = actions.keyDown(webDriverKey(key)).keyUp(webDriverKey(key));
      for (const modifier of [...modifiers].reverse()) actions = actions.keyUp(webDriverKey(modifier));
      await actions.perform();
    });
  }

  click(selector) {
    return this.run(async (driver) => (await driver.findElement(By.css(selector))).click());
  }

  // Fails with the reason: WebKit has no touch.
  async tap() {
    this.need("touch");
  }

  async setViewport({ width, height, deviceScaleFactor, touch = false }) {
    if (deviceScaleFactor !== undefined && deviceScaleFactor !== 1) this.need("deviceScale");
    if (touch) this.need("touch");
    await this.run(async (driver) => {
      // The window holds the toolbar as well. The page learns of its new size a little later.
      const { toolbar } = this.browser;
      await driver.manage().window().setRect({ width: width + toolbar.width, height: height + toolbar.height });
      const deadline = Date.now() + kResizeMs;
      let inner;
      do {
        inner = await driver.executeScript("return [innerWidth, innerHeight];");
        if (inner[0] === width && inner[1] === height) return;
        await sleep(kPollMs);
      } while (Date.now() < deadline);
      throw new Error(`MiniBrowser's viewport is ${inner.join("x")}, not ${width}x${height}`);
    });
  }

  screenshotPng() {
    return this.run(async (driver) => {
      // WebKitWebDriver takes what was last drawn, perhaps before the latest change: two frames
      // make sure that the change was drawn.
      await driver.executeScript("return new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)));");
      return Buffer.from(await driver.takeScreenshot(), "base64");
    });
  }

  problemsSoFar() {
    return this.run(async (driver) => [...this.earlier, ...await this.current(driver)]);
  }

  closeWindow() {
    return this.browser.closePage(this);
  }
}

// What the window has beyond the page, once the first window has settled at its first size.
async function toolbarSize(driver) {
  const deadline = Date.now() + kResizeMs;
  let last = "";
  for (;;) {
    const { width, height } = await driver.manage().window().getRect();
    const [innerWidth, innerHeight] = await driver.executeScript("return [innerWidth, innerHeight];");
    const size = { width: width - innerWidth, height: height - innerHeight };
    if (JSON.stringify(size) === last) return size;
    if (Date.now() > deadline) throw new Error("MiniBrowser's window never settled");
    last = JSON.stringify(size);
    await sleep(100);
  }
}

async function launchWebKit(guard) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "torvelik-webkit-"));
  fs.mkdirSync(path.join(profile, "gtk-3.0"));
  fs.writeFileSync(path.join(profile, "gtk-3.0", "gtk.css"), kToolbarStyle);

  const children = [];
  const endChildren = () => children.forEach((child) => child.exitCode === null && child.kill());
  process.once("exit", endChildren);
  let service;
  let driver;
  let toolbar;
  try {
    const xvfb = spawn("Xvfb", ["-displayfd", "3", "-screen", "0", kScreen, "-nolisten", "tcp"],
                       { stdio: ["ignore", "ignore", "pipe", "pipe"] });
    children.push(xvfb);
    const display = await new Promise((resolve, reject) => {
      let errors = "";
      xvfb.stderr.on("data", (data) => { errors += data; });
      xvfb.stdio[3].once("data", (data) => resolve(`:${String(data).trim()}`));
      xvfb.once("error", reject);
      xvfb.once("exit", (code) => reject(new Error(`Xvfb ended (${code}): ${errors}`)));
    });

    const port = await portprober.findFreePort();
    service = new remote.DriverService(kDriver, {
      hostname: "127.0.0.1",
      port,
      args: [`--port=${port}`],
      env: {
        ...process.env, DISPLAY: display, XDG_CONFIG_HOME: profile, XDG_DATA_HOME: profile,
        XDG_CACHE_HOME: profile, NO_AT_BRIDGE: "1", GSETTINGS_BACKEND: "memory",
        // Mesa's shader cache is still being written by ending helper processes when the
        // profile is removed; without it there is nothing left to write.
        MESA_SHADER_CACHE_DISABLE: "true",
      },
      stdio: "ignore",
    });
    driver = await new Builder().usingServer(await service.start()).withCapabilities({
      browserName: "MiniBrowser",
      "webkitgtk:browserOptions": {
        binary: kMiniBrowser,
        // Every request goes to the guard, also those to 127.0.0.1.
        args: ["--automation", `--proxy=${guard.url}`],
      },
    }).build();
    toolbar = await toolbarSize(driver);
  } catch (error) {
    if (driver) await driver.quit().catch(() => {});
    if (service) await service.kill();
    endChildren();
    fs.rmSync(profile, { recursive: true, force: true });
    throw error;
  }

  let queue = Promise.resolve();
  let currentHandle = await driver.getWindowHandle();
  // The window the session starts with, until a page takes it.
  let spareHandle = currentHandle;
  return {
    engine: "webkit",
    guard,
    toolbar,
    run(page, work) {
      const done = queue.then(async () => {
        if (page && page.handle !== currentHandle) {
          await driver.switchTo().window(page.handle);
          currentHandle = page.handle;
        }
        return work(driver);
      });
      queue = done.catch(() => {});
      return done;
    },
    async open(url, prelude) {
      const handle = await this.run(null, async () => {
        if (spareHandle) {
          const spare = spareHandle;
          spareHandle = null;
          return spare;
        }
        await driver.switchTo().newWindow("window");
        currentHandle = await driver.getWindowHandle();
        return currentHandle;
      });
      const page = new WebKitPage(this, handle);
      page.prelude += `\n${prelude}`;
      await page.setViewport(kViewport);
      await page.goto(url);
      return page;
    },
    // The session's last window stays, blank, for the next page.
    closePage(page) {
      return this.run(page, async () => {
        if ((await driver.getAllWindowHandles()).length === 1) {
          await driver.get("about:blank");
          spareHandle = page.handle;
        } else {
          await driver.close();
          currentHandle = null;
        }
      });
    },
    async close() {
      try {
        await queue;
        await driver.quit();
      } finally {
        await service.kill();
        endChildren();
        process.removeListener("exit", endChildren);
        // MiniBrowser's helper processes may still be writing their caches as they end; a
        // folder left in the temporary directory fails no test.
        try {
          fs.rmSync(profile, { recursive: true, force: true, maxRetries: 20, retryDelay: 100 });
        } catch (error) {
          console.warn(`left ${profile}: ${error.message}`);
        }
      }
    },
  };
}

module.exports = { launchWebKit };
