// The page as an app: installable, playing offline after one visit, and a new build of the site
// taking over on the next visit with none of the old build's files.

const { describe, it, before, after } = require("node:test");
const assert = require("node:assert/strict");
const { execFileSync } = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { GamePage, engine } = require("./support/game_page");
const { installabilityErrors } = require("./support/chromium_tools");
const { siteDir } = require("./support/site_server");
const { decodePng } = require("./support/png");
const { readGolden, screenPixels } = require("./support/vga_reference");

const kFinishSite = path.resolve(__dirname, "../../frontends/web/finish_site.py");
const kConsoleFont = process.env.TORVELIK_CONSOLE_FONT ?? "/usr/share/consolefonts/default8x16.psf.gz";
const title = screenPixels(readGolden("title_menu_colour"));

// The build's version, as index.html names it in the addresses of the site's files.
function versionOf(dir) {
  return /torvelik_page\.js\?v=([0-9a-f]+)"/.exec(fs.readFileSync(path.join(dir, "index.html"), "utf8"))[1];
}

// Until the service worker of the build `version` holds a whole copy of it.
function waitForCopy(page, version) {
  return page.waitFor(async (version) => {
    const registration = await navigator.serviceWorker.getRegistration();
    if (!registration) return false;
    const copy = await caches.match(new URL("index.html", registration.scope).href, { cacheName: `torvelik-${version}` });
    return copy !== undefined;
  }, version);
}

// A copy of the built site in a folder of its own, served by its own server and browser.
async function startCopy() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "torvelik-site-"));
  fs.cpSync(siteDir, dir, { recursive: true });
  const game = await GamePage.start(engine, { serve: { dir } });
  return {
    dir,
    game,
    async stop() {
      await game.stop();
      fs.rmSync(dir, { recursive: true, force: true });
    },
  };
}

describe(`the page as an app in ${engine}`, () => {
  let game;
  before(async () => { game = await GamePage.start(); });
  after(() => game.finish());

  it("has a manifest whose icons load", async () => {
    const page = await game.open();
    await game.waitForScreen(page, title, "title");
    const manifest = await page.evaluate(async () => {
      const response = await fetch(document.querySelector("link[rel=manifest]").href);
      return response.json();
    });
    assert.equal(manifest.name, "TORVELIK");
    assert.equal(manifest.short_name, "TORVELIK");
    assert.ok(["fullscreen", "standalone"].includes(manifest.display), manifest.display);
    assert.equal(manifest.orientation, "landscape");
    assert.equal(manifest.background_color, "#000000");
    assert.equal(manifest.theme_color, "#000000");
    assert.ok(manifest.icons.some((icon) => icon.sizes === "512x512"), "no icon of 512 pixels");
    for (const icon of manifest.icons) {
      const bytes = await page.evaluate(async (src) => {
        const response = await fetch(new URL(src, document.querySelector("link[rel=manifest]").href));
        return response.ok ? [...new Uint8Array(await response.arrayBuffer())] : null;
      }, icon.src);
      assert.ok(bytes, `${icon.src} did not load`);
      assert.equal(icon.type, "image/png");
      const png = decodePng(Buffer.from(bytes));
      assert.equal(`${png.width}x${png.height}`, icon.sizes, icon.src);
      // The die: white pips and frame on the VGA's blue.
      const colours = new Set();
      for (let i = 0; i < png.data.length; i += 4) colours.add(png.data.readUInt32BE(i));
      for (const colour of [0x0000aaff, 0xffffffff]) assert.ok(colours.has(colour), `${icon.src} lacks ${colour.toString(16)}`);
    }
  });

  it("is installable, by Chromium's own check", async (t) => {
    const page = await game.open();
    if (page.lacks("cdp")) return t.skip(page.lacks("cdp"));
    await game.waitForScreen(page, title, "title");
    await waitForCopy(page, versionOf(game.site.siteDir));
    assert.deepEqual(await installabilityErrors(page), []);
  });
});

describe(`offline in ${engine}`, () => {
  let copy;
  before(async () => { copy = await startCopy(); });
  after(() => copy.stop());

  it("plays after one visit with the site gone", async () => {
    const { game } = copy;
    const page = await game.open("?mono");
    await game.waitForScreen(page, screenPixels(readGolden("title_menu_mono")), "title");
    await waitForCopy(page, versionOf(copy.dir));
    await game.site.close();
    await page.reload();
    await game.waitForScreen(page, screenPixels(readGolden("title_menu_mono")), "title offline");
    assert.equal(await page.evaluate(() => document.getElementById("notice").hidden), true);
    await page.press("2");
    await game.waitForScreen(page, screenPixels(readGolden("instructions_page1_mono")), "instructions offline");
  });
});

describe(`a new build in ${engine}`, () => {
  let copy;
  before(async () => { copy = await startCopy(); });
  after(() => copy.stop());

  it("replaces the old one on the next visit, whole, and then plays offline", async () => {
    const { game, dir } = copy;
    const page = await game.open();
    await game.waitForScreen(page, title, "title");
    const oldVersion = versionOf(dir);
    await waitForCopy(page, oldVersion);

    // The new build differs in one file; building the site again gives it a new version.
    fs.appendFileSync(path.join(dir, "torvelik_page.js"), '\nwindow.torvelikBuild = "new";\n');
    execFileSync("python3", [kFinishSite, kConsoleFont, path.resolve(__dirname, "../../frontends/web"), dir]);
    const newVersion = versionOf(dir);
    assert.notEqual(newVersion, oldVersion);

    await page.reload();
    await game.waitForScreen(page, title, "title of the new build");
    assert.equal(await page.evaluate(() => window.torvelikBuild), "new");
    const files = (await page.requests()).map((url) => new URL(url))
      .filter((url) => !["/", "/sw.js"].includes(game.path(url)));
    assert.ok(files.length >= 3, `only ${files.length} files asked for`);
    for (const url of files) assert.equal(url.searchParams.get("v"), newVersion, url.href);

    await waitForCopy(page, newVersion);
    await game.site.close();
    await page.reload();
    await game.waitForScreen(page, title, "title of the new build offline");
    assert.equal(await page.evaluate(() => window.torvelikBuild), "new");
  });
});
