// What the page shows while the game loads, what it says when the game cannot run, what it asks
// of the server, and the sound button.

const { describe, it, before, after } = require("node:test");
const assert = require("node:assert/strict");
const path = require("node:path");
const { GamePage, engine } = require("./support/game_page");
const { readGolden, screenPixels } = require("./support/vga_reference");

const title = screenPixels(readGolden("title_menu_colour"));

// The line under the screen, once the page has shown it.
function noticeText(page) {
  return page.waitFor(() => {
    const notice = document.getElementById("notice");
    return !notice.hidden && notice.textContent;
  });
}

const soundButton = (page) => page.evaluate(() => {
  const e = document.getElementById("sound");
  return [e.textContent, e.getAttribute("aria-pressed")];
});

describe(`page in ${engine}`, () => {
  let game;
  before(async () => { game = await GamePage.start(); });
  after(async () => { await game.stop(); });

  it("asks only for the site's own files, each of this build and once", async () => {
    const page = await game.open();
    await game.waitForScreen(page, title, "title");
    const version = await page.evaluate(() => new URL(document.querySelector("script[src^='torvelik_page.js']").src).searchParams.get("v"));
    const urls = (await page.requests()).map((url) => new URL(url));
    // The browser asks for the icons, the manifest and the service worker in its own time.
    const optional = ["/favicon.svg", "/manifest.webmanifest", "/icon-192.png", "/icon-512.png", "/sw.js"];
    const paths = urls.map((url) => game.path(url)).filter((p) => !optional.includes(p));
    assert.deepEqual(paths.sort(), ["/", "/torvelik.js", "/torvelik.wasm", "/torvelik_page.js"]);
    for (const url of urls.filter((url) => !["/", "/sw.js"].includes(game.path(url))))
      assert.equal(url.searchParams.get("v"), version, url.href);
    await game.assertClean();
  });

  it("shows the screen's outline and Laden… until the program draws", async () => {
    // As the HTML has been read and the page's script has run: the program's files load then.
    const page = await game.open("", {
      prelude: () => document.addEventListener("DOMContentLoaded", () => {
        const look = (element) => {
          const r = element.getBoundingClientRect();
          return { width: r.width, height: r.height, shown: element.getClientRects().length > 0, text: element.textContent };
        };
        window.whileLoading = ["outline", "screen-box"].map((id) => look(document.getElementById(id)));
      }),
    });
    await game.waitForScreen(page, title, "title");
    const [outline, box] = await page.evaluate(() => window.whileLoading);
    assert.ok(outline.shown, "no outline");
    assert.equal(outline.text, "Laden…");
    assert.ok(Math.abs(outline.width / outline.height - 4 / 3) < 0.01, `outline of ${outline.width} by ${outline.height}`);
    assert.ok(Math.abs(outline.width - box.width) < 1 || Math.abs(outline.height - box.height) < 1,
              `outline of ${outline.width} by ${outline.height} in ${box.width} by ${box.height}`);
    assert.equal(await page.evaluate(() => document.getElementById("outline").getClientRects().length), 0,
                 "the outline stays over the title");
  });

  it("says so in words when the browser has no WebAssembly, and fetches none of the game", async () => {
    const page = await game.open("", { prelude: () => { delete window.WebAssembly; } });
    assert.match(await noticeText(page), /geen WebAssembly/);
    const fetched = (await page.requests()).map((url) => game.path(url));
    assert.deepEqual(fetched.filter((p) => p.startsWith("/torvelik.")), []);
  });

  it("says so in words when a file of the game fails to load", async () => {
    for (const file of ["/torvelik.wasm", "/torvelik.js"]) {
      game.site.failing.add(file);
      try {
        const page = await game.open();
        assert.match(await noticeText(page), /TORVELIK kon niet/, file);
      } finally {
        game.site.failing.delete(file);
      }
    }
  });

  it("says to serve the folder when opened as a file", async () => {
    const page = await game.open();
    await page.goto(`file://${path.join(game.site.siteDir, "index.html")}`);
    const notice = await noticeText(page);
    assert.match(notice, /file:\/\//);
    assert.match(notice, /make serve-web/);
  });

  it("remembers the sound button between visits; ?mute silences one visit only", async () => {
    const page = await game.open();
    await game.waitForScreen(page, title, "title");
    assert.deepEqual(await soundButton(page), ["Geluid", "true"]);
    await page.click("#sound");
    assert.deepEqual(await soundButton(page), ["Geluid", "false"]);
    await page.reload();
    await game.waitForScreen(page, title, "title");
    assert.deepEqual(await soundButton(page), ["Geluid", "false"]);
    await page.click("#sound");
    await page.goto(game.url("?mute"));
    await game.waitForScreen(page, title, "title");
    assert.deepEqual(await soundButton(page), ["Geluid", "false"]);
    await page.goto(game.url());
    await game.waitForScreen(page, title, "title");
    assert.deepEqual(await soundButton(page), ["Geluid", "true"]);
  });

  it("turns the sound in every open tab of the site, but not in a ?mute tab", async () => {
    const first = await game.open();
    const second = await game.open();
    const muted = await game.open("?mute");
    const shows = (page, pressed) =>
      page.waitFor((pressed) => document.getElementById("sound").getAttribute("aria-pressed") === pressed, pressed);
    await shows(first, "true");
    await shows(muted, "false");
    await first.click("#sound");
    await shows(second, "false");
    assert.deepEqual(await soundButton(second), ["Geluid", "false"]);
    await second.click("#sound");
    await shows(first, "true");
    assert.deepEqual(await soundButton(first), ["Geluid", "true"]);
    assert.deepEqual(await soundButton(muted), ["Geluid", "false"]);
  });
});

describe(`page in ${engine} on a host whose Content-Security-Policy`, () => {
  for (const [policy, allows] of [["script-src 'self'", false], ["script-src 'self' 'wasm-unsafe-eval'", true]]) {
    it(`is "${policy}": ${allows ? "plays" : "says that it forbids WebAssembly"}`, async () => {
      const game = await GamePage.start(engine, { serve: { headers: { "Content-Security-Policy": policy } } });
      try {
        const page = await game.open();
        if (allows) {
          await game.waitForScreen(page, title, "title");
          assert.equal(await page.evaluate(() => document.getElementById("notice").hidden), true);
        } else {
          assert.match(await noticeText(page), /Content-Security-Policy.*verbiedt WebAssembly.*'wasm-unsafe-eval'/);
        }
      } finally {
        await game.stop();
      }
    });
  }
});
