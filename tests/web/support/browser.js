// Debian's Chromium, headless, through puppeteer-core; every page notes its console errors and
// the requests it makes.

const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const puppeteer = require("puppeteer-core");
const { decodePng } = require("./png");

const kChromium = process.env.TORVELIK_CHROMIUM ?? "/usr/bin/chromium";

// `pixelRatio`: the device pixels per CSS pixel of the screen the browser believes it has. Set so,
// a page is laid out and drawn as on such a screen; an emulated ratio (setScreenSize below) lays
// out in CSS pixels and scales the result, which is not what a phone does.
async function launchBrowser({ pixelRatio } = {}) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "torvelik-chromium-"));
  const browser = await puppeteer.launch({
    executablePath: kChromium,
    headless: true,
    userDataDir: profile,
    args: [
      "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
      "--disable-background-networking", "--disable-component-update", "--disable-sync",
      "--autoplay-policy=user-gesture-required",
      ...(pixelRatio ? [`--force-device-scale-factor=${pixelRatio}`] : []),
    ],
  });
  return {
    browser,
    pixelRatio,
    async close() {
      await browser.close();
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

// Closes the page, and the private browsing context it was opened in with it: its service
// worker and storage go too.
async function closePage(page) {
  const context = page.browserContext();
  await page.close();
  if (context !== page.browser().defaultBrowserContext() && (await context.pages()).length === 0) await context.close();
}

// Opens the site at `query` ("?mono", ...) as a first visit: in a private browsing context of its
// own, with no cache, storage or service worker from other pages; with `beside`, as another tab
// beside that page; with `inProfile`, in the browser's own profile, the one place where a page
// can be installed as an app.
// The page counts as open when it has loaded, or with `waitUntil: "domcontentloaded"` when its
// HTML has.
async function openPage(browser, origin, query = "", { beforeLoad, beside, inProfile, waitUntil = "load" } = {}) {
  const context = beside ? beside.browserContext()
                         : inProfile ? browser.defaultBrowserContext() : await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 1024, height: 800, deviceScaleFactor: 0 });
  const problems = [];
  const requests = [];
  page.on("console", (message) => {
    if (message.type() === "error") problems.push(`console: ${message.text()}`);
  });
  page.on("pageerror", (error) => problems.push(`page error: ${error.message}`));
  page.on("requestfailed", (request) => problems.push(`request failed: ${request.url()}`));
  page.on("request", (request) => requests.push(request.url()));
  if (beforeLoad) await beforeLoad(page);
  await page.goto(`${origin}/${query}`, { waitUntil });
  return { page, problems, requests };
}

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

// The viewport in CSS pixels, and how many device pixels make one: emulated, or when left out,
// the ratio the browser was launched with.
async function setScreenSize(page, { width, height, pixelRatio }) {
  await page.setViewport({ width, height, deviceScaleFactor: pixelRatio ?? 0 });
}

// What the page shows, in device pixels: { width, height, pixels } with RGBA bytes.
async function screenshot(page) {
  return decodePng(Buffer.from(await page.screenshot({ type: "png" })));
}

// Why Chromium would not offer to install the page as an app; empty when it would.
async function installabilityErrors(page) {
  const session = await page.createCDPSession();
  const { installabilityErrors: errors } = await session.send("Page.getInstallabilityErrors");
  await session.detach();
  return errors.map((error) => error.errorId);
}

// A slow network for the page: `kbitPerSecond` both ways and `latencyMs` for every request.
async function throttleNetwork(page, { kbitPerSecond, latencyMs }) {
  const session = await page.createCDPSession();
  const bytesPerSecond = (kbitPerSecond * 1000) / 8;
  await session.send("Network.emulateNetworkConditions", {
    offline: false, latency: latencyMs, downloadThroughput: bytesPerSecond, uploadThroughput: bytesPerSecond,
  });
  return session;
}

module.exports = {
  launchBrowser, openPage, closePage, canvasPixels, setScreenSize, screenshot, installabilityErrors, throttleNetwork,
};
