// Phones and tablets in Chromium's device emulation, and what a finger does on the page: the
// touch keys found by their PC key's name, as a screen reader finds them, and tapped. Fingers
// go through the puppeteer page (see browser.js): only Chromium has a touch screen to emulate.

const assert = require("node:assert/strict");

// Where the keys stand, "below" the screen or "beside" it, and which of the window's sides the
// screen spans.
const kDevices = [
  {
    name: "phone upright",
    viewport: { width: 390, height: 844, deviceScaleFactor: 3, touch: true },
    keys: "below",
    fills: "width",
  },
  {
    name: "phone on its side",
    viewport: { width: 844, height: 390, deviceScaleFactor: 3, touch: true },
    keys: "beside",
    fills: "height",
  },
  {
    name: "tablet",
    viewport: { width: 768, height: 1024, deviceScaleFactor: 2, touch: true },
    keys: "below",
    fills: "width",
  },
];

const kPatienceMs = 30000;
const kPollMs = 40;
// Apple's and Google's smallest target for a finger, in CSS pixels.
const kFingerPx = 44;

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The keys shown, in order: the PC key's name each starts with (its accessible name's first
// word) and its middle in CSS pixels.
async function shownKeys(page) {
  return page.evaluate(() => [...document.querySelectorAll("#keys button")].map((button) => {
    const r = button.getBoundingClientRect();
    const name = (button.getAttribute("aria-label") ?? button.textContent).split(" ")[0];
    return { name, x: r.left + r.width / 2, y: r.top + r.height / 2 };
  }));
}

const keyNames = async (page) => (await shownKeys(page)).map((key) => key.name).join(" ");

// Waits until the keys `names` (space-separated) are shown.
async function waitForKeys(page, names) {
  const deadline = Date.now() + kPatienceMs;
  do {
    if ((await keyNames(page)) === names) return;
    await sleep(kPollMs);
  } while (Date.now() < deadline);
  const prompts = await page.evaluate(() => window.torvelikTestHooks?.prompts?.slice(-6)
    .map((prompt) => (prompt.anyKey ? "(any key)" : prompt.keys.map((key) => key.name).join(" "))));
  assert.fail(`keys ${names} never shown; shown: ${await keyNames(page)}; ` +
              `the last prompts: ${JSON.stringify(prompts ?? "not recorded")}`);
}

async function keyCentre(page, name) {
  const key = (await shownKeys(page)).find((k) => k.name === name);
  assert.ok(key, `no key ${name}; shown: ${await keyNames(page)}`);
  return key;
}

async function tap(page, name) {
  const { x, y } = await keyCentre(page, name);
  await page.puppeteer.touchscreen.tap(x, y);
}

// A finger on the key for `holdMs` before it lets go.
async function longPress(page, name, holdMs) {
  const { x, y } = await keyCentre(page, name);
  await page.puppeteer.touchscreen.touchStart(x, y);
  await sleep(holdMs);
  await page.puppeteer.touchscreen.touchEnd();
}

// Notes every key that reaches the keyboard buffer, in window.pushedKeys.
async function recordKeys(page) {
  await page.evaluate(() => {
    window.pushedKeys = [];
    const keyboard = torvelikHost.keyboard;
    const push = keyboard.push.bind(keyboard);
    keyboard.push = (key) => {
      window.pushedKeys.push(key);
      push(key);
    };
  });
}

const pushedKeys = (page) => page.evaluate(() => window.pushedKeys);

// The prompts the program has shown so far (needs the page opened with `record`).
const promptLog = (page) => page.evaluate(() => window.torvelikTestHooks.prompts.map(
  (prompt) => (prompt.anyKey ? ["(any key)"] : prompt.keys.map((key) => key.name)).join(" ")));

// Waits until the program shows a prompt with keys `names` (space-separated) after the first
// `since` prompts; returns its place in the log.
async function waitForPromptAfter(page, since, names) {
  const found = await page.waitFor((since, names) => {
    const at = window.torvelikTestHooks.prompts.slice(since)
      .findIndex((prompt) => prompt.keys.map((key) => key.name).join(" ") === names);
    return at >= 0 && { at: since + at };
  }, since, names);
  return found.at;
}

// Where the screen and the keys are, in CSS pixels. The screen is the 4:3 picture in the middle
// of the box the page gives it.
async function measure(page) {
  return page.evaluate(() => {
    const box = (element) => {
      const r = element.getBoundingClientRect();
      return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height };
    };
    const screenBox = box(document.getElementById("screen-box"));
    const width = Math.min(screenBox.width, (screenBox.height * 4) / 3);
    const height = (width * 3) / 4;
    const left = screenBox.left + (screenBox.width - width) / 2;
    const top = screenBox.top + (screenBox.height - height) / 2;
    const targets = [...document.querySelectorAll("#keys button, #name:not([hidden])")];
    return {
      viewport: { width: innerWidth, height: innerHeight },
      scroll: { width: document.scrollingElement.scrollWidth, height: document.scrollingElement.scrollHeight },
      screenBox,
      screen: { left, top, right: left + width, bottom: top + height, width, height },
      keysArea: box(document.getElementById("keys")),
      keys: targets.map((element) => ({ name: element.id || element.dataset.key, ...box(element) })),
    };
  });
}

const kSlackPx = 0.5;
const overlaps = (a, b) => a.left < b.right - kSlackPx && b.left < a.right - kSlackPx &&
    a.top < b.bottom - kSlackPx && b.top < a.bottom - kSlackPx;
const inside = (a, area) => a.left >= area.left - kSlackPx && a.top >= area.top - kSlackPx &&
    a.right <= area.right + kSlackPx && a.bottom <= area.bottom + kSlackPx;

// The screen whole and in view, every key in view, large enough for a finger and clear of the
// screen and of each other, the page without anything to scroll; `safe` is the part of the
// window outside the notch and rounded corners.
function assertLayout(layout, device, what, safe = null) {
  const { viewport, scroll, screenBox, screen, keys } = layout;
  const view = safe ?? { left: 0, top: 0, right: viewport.width, bottom: viewport.height };
  assert.ok(scroll.width <= viewport.width && scroll.height <= viewport.height,
            `${what}: the page scrolls (${scroll.width}x${scroll.height})`);
  assert.ok(inside(screen, view), `${what}: the screen is not whole in view: ${JSON.stringify(screen)}`);
  assert.ok(keys.length > 0, `${what}: no keys`);
  for (const key of keys) {
    assert.ok(key.width >= kFingerPx && key.height >= kFingerPx,
              `${what}: key ${key.name} is ${key.width}x${key.height}`);
    assert.ok(inside(key, view), `${what}: key ${key.name} is not in view`);
    assert.ok(!overlaps(key, screenBox), `${what}: key ${key.name} covers the screen`);
    for (const other of keys) {
      if (other !== key) assert.ok(!overlaps(key, other), `${what}: keys ${key.name} and ${other.name} overlap`);
    }
    if (device.keys === "below") assert.ok(key.top >= screen.bottom, `${what}: key ${key.name} is not below the screen`);
    else assert.ok(key.left >= screen.right, `${what}: key ${key.name} is not beside the screen`);
  }
  const width = view.right - view.left;
  const height = view.bottom - view.top;
  if (device.fills === "width") {
    assert.ok(screen.width >= width - 1, `${what}: the screen is ${screen.width} of ${width} px wide`);
    assert.ok(screen.top <= view.top + kSlackPx, `${what}: the screen is not at the top`);
  } else if (device.fills === "height") {
    assert.ok(screen.height >= height - 1, `${what}: the screen is ${screen.height} of ${height} px high`);
  }
}

module.exports = {
  kDevices, waitForKeys, tap, longPress, recordKeys, pushedKeys, promptLog,
  waitForPromptAfter, measure, assertLayout,
};
