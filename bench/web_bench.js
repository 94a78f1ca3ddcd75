// The web site's figures, measured in headless Chromium: the site's size, the time from loading
// to the drawn title (first visit, a visit from the offline copy, and on a slow network), the
// page's CPU while it waits (at the menu, and on the winner screen with its blinking columns),
// and the time for a full-screen redraw.
// Run by `make bench-web`; the site comes from `make web`.

const fs = require("node:fs");
const path = require("node:path");
const zlib = require("node:zlib");
const { GamePage, sleep } = require("../tests/web/support/game_page");
const { throttleNetwork } = require("../tests/web/support/chromium_tools");
const { readGolden, screenPixels, showsText } = require("../tests/web/support/vga_reference");

const kIdleSeconds = 10;
// Time for the service worker's first copy of the site to settle before waiting is measured.
const kSettleMs = 2000;
const kLoads = 5;
const kRedraws = 200;
const kSlowLoads = 3;
// A slow mobile network: 400 kbit/s each way, 400 ms for every request.
const kSlowNetwork = { kbitPerSecond: 400, latencyMs: 400 };

function siteSize(siteDir) {
  let raw = 0;
  let compressed = 0;
  const files = [];
  for (const name of fs.readdirSync(siteDir).sort()) {
    const data = fs.readFileSync(path.join(siteDir, name));
    const gzipped = zlib.gzipSync(data, { level: 9 }).length;
    raw += data.length;
    compressed += gzipped;
    files.push(`${name} ${data.length} (${gzipped})`);
  }
  return { raw, compressed, files };
}

// CPU seconds of every process of the browser, from /proc.
function browserCpuSeconds(rootPid) {
  const ticks = Number(require("node:child_process").execSync("getconf CLK_TCK"));
  const children = new Map();
  for (const pid of fs.readdirSync("/proc").filter((n) => /^\d+$/.test(n))) {
    try {
      const stat = fs.readFileSync(`/proc/${pid}/stat`, "utf8");
      const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
      // Own time and that of reaped children, so that a helper process ending meanwhile does
      // not take its time out of the sum.
      const cpu = fields.slice(11, 15).reduce((sum, field) => sum + Number(field), 0);
      children.set(Number(pid), { parent: Number(fields[1]), cpu });
    } catch {
      // The process ended meanwhile.
    }
  }
  let total = 0;
  const visit = (pid) => {
    total += children.get(pid)?.cpu ?? 0;
    for (const [child, info] of children) if (info.parent === pid) visit(child);
  };
  visit(rootPid);
  return total / ticks;
}

// The page's main-thread task time and the whole browser's CPU over `seconds` of waiting.
async function idleCpu(game, page, seconds) {
  const session = await page.puppeteer.createCDPSession();
  await session.send("Performance.enable");
  const taskTime = async () =>
    (await session.send("Performance.getMetrics")).metrics.find((m) => m.name === "TaskDuration").value;
  const pid = game.browser.puppeteer.process().pid;
  const taskBefore = await taskTime();
  const cpuBefore = browserCpuSeconds(pid);
  await sleep(seconds * 1000);
  const mainThread = ((await taskTime()) - taskBefore) / seconds;
  const browser = (browserCpuSeconds(pid) - cpuBefore) / seconds;
  await session.detach();
  return { mainThread, browser };
}

const percent = (fraction) => `${(fraction * 100).toFixed(2)} %`;

async function main() {
  const game = await GamePage.start("chromium");
  try {
    const size = siteSize(game.site.siteDir);
    console.log(`site size: ${size.raw} bytes, ${size.compressed} bytes gzip -9 (goal 200 KB, 70 KB)`);
    console.log(`  files: ${size.files.join(", ")}`);

    const title = screenPixels(readGolden("title_menu_colour"));
    // The title and menu are shown in one go, when the program first waits for a key.
    const titleShown = async (page) => {
      await game.waitForScreen(page, title, "title");
      const shown = await page.evaluate(() => window.torvelikTestHooks.shown);
      return shown[shown.length - 1];
    };
    const median = (values) => [...values].sort((a, b) => a - b)[values.length >> 1];
    const list = (values) => values.map((t) => t.toFixed(0)).join(" ");

    const loads = [];
    let page;
    for (let i = 0; i < kLoads; ++i) {
      if (page) await page.close();
      page = await game.open("", { record: true });
      loads.push(await titleShown(page));
    }
    console.log(`load to drawn title, first visit: median ${median(loads).toFixed(1)} ms, ` +
                `${list(loads)} ms over ${kLoads} loads (goal 300 ms)`);

    // Once the service worker has its copy of the site, the page has nothing left to do.
    await page.evaluate(() => navigator.serviceWorker.ready);
    await sleep(kSettleMs);
    const menu = await idleCpu(game, page, kIdleSeconds);
    console.log(`waiting at the menu: main thread ${percent(menu.mainThread)} of a core, ` +
                `whole browser ${percent(menu.browser)} (goal 1 %)`);

    // Again: after the first visit the service worker serves the site's files.
    const again = [];
    const visit = await game.open("", { record: true });
    await titleShown(visit);
    await visit.evaluate(() => navigator.serviceWorker.ready);
    for (let i = 0; i < kLoads; ++i) {
      await visit.reload();
      again.push(await titleShown(visit));
    }
    await visit.close();
    console.log(`load to drawn title, visits from the offline copy: median ${median(again).toFixed(1)} ms, ` +
                `${list(again)} ms over ${kLoads} loads`);

    // The slow network from a host that sends the files as they are (make serve-web) and from
    // one that compresses them (most web hosts).
    for (const [what, slowGame] of [["files as they are", game], ["compressed files", await GamePage.start("chromium", { serve: { gzip: true } })]]) {
      const outlines = [];
      const slowTitles = [];
      for (let i = 0; i < kSlowLoads; ++i) {
        const slow = await slowGame.open("", { record: true });
        await throttleNetwork(slow, kSlowNetwork);
        await slow.goto(slowGame.firstVisitUrl());
        slowTitles.push(await titleShown(slow));
        // The outline and "Laden…" are the page's first text.
        outlines.push(await slow.evaluate(() => performance.getEntriesByName("first-contentful-paint")[0].startTime));
        await slow.close();
      }
      if (slowGame !== game) await slowGame.stop();
      console.log(`at ${kSlowNetwork.kbitPerSecond} kbit/s and ${kSlowNetwork.latencyMs} ms a request, ${what}, first visit: ` +
                  `outline and Laden… after ${list(outlines)} ms (goal 1000 ms), title after ${list(slowTitles)} ms (goal 4000 ms)`);
    }

    // Every pixel changes: the title in its colours and with foreground and background swapped.
    const redraw = await page.evaluate((count) => {
      const screen = window.torvelikHost.screen;
      const title = screen.cells.slice();
      const swapped = title.map((value, i) => (i % 2 ? ((value & 0x0f) << 4) | ((value >> 4) & 0x07) : value));
      const cursor = { ...screen.cursor };
      const start = performance.now();
      for (let i = 0; i < count; ++i) screen.show(i % 2 ? title : swapped, cursor);
      return (performance.now() - start) / count;
    }, kRedraws);
    const view = await page.evaluate(() => {
      const canvas = document.getElementById("view");
      return `${canvas.width}x${canvas.height}`;
    });
    console.log(`full-screen redraw (2000 changed cells into the canvas, scaled to ${view} device pixels): ` +
                `${redraw.toFixed(3)} ms, mean of ${kRedraws}`);

    const match = await game.open("?speed=100");
    await game.waitForScreen(match, title, "title");
    for (const key of ["1", "j", "j"]) await match.press(key);
    const started = Date.now();
    await game.waitForPixels(match, (pixels) => !pixels.equals(title), "the board");
    // The winner screen waits for a key with the won columns blinking.
    await waitForWinner(game, match);
    console.log(`computer match at ?speed=100: ${((Date.now() - started) / 1000).toFixed(1)} s to the winner`);
    const blinking = await idleCpu(game, match, kIdleSeconds);
    console.log(`waiting on the winner screen, columns blinking: main thread ${percent(blinking.mainThread)} ` +
                `of a core, whole browser ${percent(blinking.browser)} (goal 1 %)`);
    await game.assertClean();
  } finally {
    await game.stop();
  }
}

async function waitForWinner(game, page) {
  await game.waitForPixels(page, (pixels) => showsText(pixels, 24, 4, "WINNAAR:", 15, 0), "the winner line");
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
