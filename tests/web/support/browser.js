// Debian's Chromium, headless, through puppeteer-core; every page notes its console errors and
// the requests it makes.

const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const puppeteer = require("puppeteer-core");

const kChromium = process.env.TORVELIK_CHROMIUM ?? "/usr/bin/chromium";

async function launchBrowser() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "torvelik-chromium-"));
  const browser = await puppeteer.launch({
    executablePath: kChromium,
    headless: true,
    userDataDir: profile,
    args: [
      "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
      "--disable-background-networking", "--disable-component-update", "--disable-sync",
      "--autoplay-policy=user-gesture-required",
    ],
  });
  return {
    browser,
    async close() {
      await browser.close();
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

// Opens the site at `query` ("?mono", ...) and waits until the program has drawn a screen.
async function openPage(browser, origin, query = "", { beforeLoad } = {}) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1024, height: 800 });
  const problems = [];
  const requests = [];
  page.on("console", (message) => {
    if (message.type() === "error") problems.push(`console: ${message.text()}`);
  });
  page.on("pageerror", (error) => problems.push(`page error: ${error.message}`));
  page.on("requestfailed", (request) => problems.push(`request failed: ${request.url()}`));
  page.on("request", (request) => requests.push(request.url()));
  if (beforeLoad) await beforeLoad(page);
  await page.goto(`${origin}/${query}`);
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

module.exports = { launchBrowser, openPage, canvasPixels };
