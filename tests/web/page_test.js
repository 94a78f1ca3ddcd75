// What the page shows while the game loads, what it says when the game cannot run, what it asks
// of the server, and the sound button.

const { describe, it, before, after } = require("node:test");
const assert = require("node:assert/strict");
const path = require("node:path");
const { GamePage } = require("./support/game_page");
const { siteDir } = require("./support/site_server");
const { readGolden, screenPixels } = require("./support/vga_reference");

const title = screenPixels(readGolden("title_menu_colour"));

// The line under the screen, once the page has shown it.
async function noticeText(page) {
  await page.waitForFunction(() => !document.getElementById("notice").hidden, { timeout: 30000 });
  return page.$eval("#notice", (e) => e.textContent);
}

const soundButton = (page) => page.$eval("#sound", (e) => [e.textContent, e.getAttribute("aria-pressed")]);

describe("page", () => {
  let game;
  before(async () => { game = await GamePage.start(); });
  after(async () => { await game.stop(); });

  it("asks only for the site's own files, each of this build", async () => {
    const page = await game.open();
    await game.waitForScreen(page, title, "title");
    const version = await page.$eval("script[src^='torvelik_page.js']", (e) => new URL(e.src).searchParams.get("v"));
    const urls = game.pages.at(-1).requests.map((url) => new URL(url));
    // The browser asks for the icons, the manifest and the service worker in its own time.
    const optional = ["/favicon.svg", "/manifest.webmanifest", "/icon-192.png", "/icon-512.png", "/sw.js"];
    const paths = new Set(urls.map((url) => url.pathname).filter((p) => !optional.includes(p)));
    assert.deepEqual([...paths].sort(), ["/", "/torvelik.js", "/torvelik.wasm", "/torvelik_page.js"]);
    for (const url of urls.filter((url) => !["/", "/sw.js"].includes(url.pathname)))
      assert.equal(url.searchParams.get("v"), version, url.href);
    game.assertClean();
  });

  it("shows the screen's outline and Laden… while the program's files load", async () => {
    const releases = ["/torvelik.js", "/torvelik.wasm"].map((file) => game.site.holdBack(file));
    const page = await game.open("", { waitUntil: "domcontentloaded" });
    await page.waitForFunction(() => document.getElementById("loading")?.textContent === "Laden…");
    const [outline, box] = await page.evaluate(() => ["outline", "screen-box"].map((id) => {
      const element = document.getElementById(id);
      const r = element.getBoundingClientRect();
      return { width: r.width, height: r.height, shown: element.checkVisibility() };
    }));
    assert.ok(outline.shown, "no outline");
    assert.ok(Math.abs(outline.width / outline.height - 4 / 3) < 0.01, `outline of ${outline.width} by ${outline.height}`);
    assert.ok(Math.abs(outline.width - box.width) < 1 || Math.abs(outline.height - box.height) < 1,
              `outline of ${outline.width} by ${outline.height} in ${box.width} by ${box.height}`);
    for (const release of releases) release();
    await game.waitForScreen(page, title, "title");
    assert.equal(await page.$eval("#outline", (e) => e.checkVisibility()), false);
  });

  it("says so in words when the browser has no WebAssembly, and fetches none of the game", async () => {
    const page = await game.open("", { beforeLoad: (p) => p.evaluateOnNewDocument(() => { delete window.WebAssembly; }) });
    assert.match(await noticeText(page), /geen WebAssembly/);
    const fetched = game.pages.at(-1).requests.map((url) => new URL(url).pathname);
    assert.deepEqual(fetched.filter((p) => p.startsWith("/torvelik.")), []);
  });

  it("says so in words when a file of the game fails to load", async () => {
    for (const file of ["torvelik.wasm", "torvelik.js"]) {
      const page = await game.open("", {
        beforeLoad: async (p) => {
          await p.setRequestInterception(true);
          p.on("request", (request) => (new URL(request.url()).pathname === `/${file}` ? request.abort() : request.continue()));
        },
      });
      assert.match(await noticeText(page), /TORVELIK kon niet/, file);
    }
  });

  it("says to serve the folder when opened as a file", async () => {
    const page = await game.open();
    await page.goto(`file://${path.join(siteDir, "index.html")}`);
    const notice = await noticeText(page);
    assert.match(notice, /file:\/\//);
    assert.match(notice, /make serve-web/);
  });

  it("remembers the sound button between visits; ?mute silences one visit only", async () => {
    const page = await game.open();
    await game.waitForScreen(page, title, "title");
    assert.deepEqual(await soundButton(page), ["Geluid aan", "true"]);
    await page.click("#sound");
    assert.deepEqual(await soundButton(page), ["Geluid uit", "false"]);
    await page.reload();
    await game.waitForScreen(page, title, "title");
    assert.deepEqual(await soundButton(page), ["Geluid uit", "false"]);
    await page.click("#sound");
    await page.goto(`${game.site.origin}/?mute`);
    await game.waitForScreen(page, title, "title");
    assert.deepEqual(await soundButton(page), ["Geluid uit", "false"]);
    await page.goto(`${game.site.origin}/`);
    await game.waitForScreen(page, title, "title");
    assert.deepEqual(await soundButton(page), ["Geluid aan", "true"]);
  });

  it("turns the sound in every open tab of the site, but not in a ?mute tab", async () => {
    const first = await game.open();
    const second = await game.open("", { beside: first });
    const muted = await game.open("?mute", { beside: first });
    // Tabs in the background draw no frames: these waits look at intervals instead.
    const shows = (page, text) => page.waitForFunction((text) => document.getElementById("sound").textContent === text,
                                                       { polling: 50 }, text);
    await shows(muted, "Geluid uit");
    await first.bringToFront();
    await first.click("#sound");
    await shows(second, "Geluid uit");
    assert.deepEqual(await soundButton(second), ["Geluid uit", "false"]);
    await second.bringToFront();
    await second.click("#sound");
    await shows(first, "Geluid aan");
    assert.deepEqual(await soundButton(first), ["Geluid aan", "true"]);
    assert.deepEqual(await soundButton(muted), ["Geluid uit", "false"]);
  });
});

describe("page on a host whose Content-Security-Policy", () => {
  for (const [policy, allows] of [["script-src 'self'", false], ["script-src 'self' 'wasm-unsafe-eval'", true]]) {
    it(`is "${policy}": ${allows ? "plays" : "says that it forbids WebAssembly"}`, async () => {
      const game = await GamePage.start({ serve: { headers: { "Content-Security-Policy": policy } } });
      try {
        const page = await game.open();
        if (allows) {
          await game.waitForScreen(page, title, "title");
          assert.equal(await page.$eval("#notice", (e) => e.hidden), true);
        } else {
          assert.match(await noticeText(page), /Content-Security-Policy.*verbiedt WebAssembly.*'wasm-unsafe-eval'/);
        }
      } finally {
        await game.stop();
      }
    });
  }
});
