// The game played with taps alone on a phone, upright and on its side, and on a tablet: the keys
// the program waits for as buttons, a name typed with the phone's keyboard, and a page that fits
// the screen; the keys on request on other screens. Only Chromium emulates a touch screen: the
// other engines skip all but the last test.

const { describe, it, before, after } = require("node:test");
const assert = require("node:assert/strict");
const { GamePage, engine } = require("./support/game_page");
const { kRows, kColumns, readGolden, screenPixels, showsText } = require("./support/vga_reference");
const {
  kDevices, waitForKeys, tap, longPress, recordKeys, pushedKeys, promptLog,
  waitForPromptAfter, measure, assertLayout,
} = require("./support/touch");

const [kPhone, kPhoneOnItsSide] = kDevices;
// GamePage's window of a desktop browser, where the screen fits the height left by the keys.
const kDesktop = { keys: "below", fills: null };
const kTitle = screenPixels(readGolden("title_menu_colour"));
const kChoice = "1 2 3 4 5 6 Esc";

// Key codes as the game reads them.
const kBackspace = 8;
const kEnter = 13;
const kEscape = 27;
const kPgDn = 0x100 + 81;
const codes = (text) => [...text].map((ch) => ch.charCodeAt(0));

// The name field of player 1 starts in column 46 of row 14, black on light grey, 8 wide; the
// cursor stands after the name.
function nameShown(pixels, name) {
  const rest = 7 - name.length;
  return showsText(pixels, 14, 46, name, 0, 7) &&
      (rest <= 0 || showsText(pixels, 14, 46 + name.length + 1, " ".repeat(rest), 0, 7));
}

function showsQuitQuestion(pixels) {
  for (let row = 1; row <= kRows; ++row) {
    for (let column = 1; column <= kColumns - 20; ++column) {
      if (showsText(pixels, row, column, "Spel afbreken? (J/N)", 15, 5)) return true;
    }
  }
  return false;
}

function showsWinnerLine(pixels) {
  return showsText(pixels, 24, 4, "WINNAAR:  ", 15, 0) &&
      showsText(pixels, 24, 15, "  COMPUTER  (Druk op een toets)", 15, 0);
}

// Text from the phone's keyboard, one letter at a time as a person types it.
async function typeOnPhone(page, text) {
  const session = await page.puppeteer.createCDPSession();
  for (const ch of [...text]) await session.send("Input.insertText", { text: ch });
  await session.detach();
}

// A word composed letter by letter, as phone keyboards and input methods do, then committed.
async function composeOnPhone(page, steps, committed) {
  const session = await page.puppeteer.createCDPSession();
  for (const text of steps) {
    await session.send("Input.imeSetComposition", { text, selectionStart: text.length, selectionEnd: text.length });
  }
  await session.send("Input.insertText", { text: committed });
  await session.detach();
}

const focusedId = (page) => page.evaluate(() => document.activeElement?.id ?? "");
const nameInput = (page) => page.evaluate(() => {
  const input = document.getElementById("name");
  return { hidden: input.hidden, value: input.value };
});

describe(`touch in ${engine}`, () => {
  let game;
  before(async () => { game = await GamePage.start(); });
  after(() => game.finish());

  // A page at `query` on `device`, or null when the test `t` is skipped for want of a touch
  // screen or the DevTools protocol.
  async function openOn(t, device, query = "") {
    const page = await game.open(query, { record: true });
    const missing = page.lacks("touch") ?? page.lacks("cdp");
    if (missing) {
      t.skip(missing);
      return null;
    }
    await page.setViewport(device.viewport);
    return page;
  }

  // Opens the menu on `device` and returns a check of the layout that also holds the keys'
  // area where it was at the menu; null when `t` is skipped.
  async function menuOn(t, device, query) {
    const page = await openOn(t, device, query);
    if (!page) return null;
    await game.waitForScreen(page, kTitle, "title");
    await recordKeys(page);
    await waitForKeys(page, "1 2 9");
    const atMenu = await measure(page);
    assertLayout(atMenu, device, "menu");
    const check = async (what) => {
      const layout = await measure(page);
      assertLayout(layout, device, what);
      assert.deepEqual(layout.keysArea, atMenu.keysArea, `${what}: the keys' area moved`);
    };
    return { page, check };
  }

  for (const device of kDevices) {
    describe(device.name, () => {
      it("sets up a match with a typed name, plays a turn and answers the quit dialog by taps", async (t) => {
        const menu = await menuOn(t, device, "?speed=100");
        if (!menu) return;
        const { page, check } = menu;
        await tap(page, "1");
        await waitForKeys(page, "J N Esc");
        await check("the computer question");
        await tap(page, "N");
        await waitForKeys(page, "Enter Esc");
        await page.waitFor(() => !document.getElementById("name").hidden);
        await check("the name field");
        // A tap on the input brings up the phone's keyboard.
        await page.tap("#name");
        assert.equal(await focusedId(page), "name");
        await typeOnPhone(page, "Anna");
        await game.waitForPixels(page, (pixels) => nameShown(pixels, "Anna"), "the typed name");
        await tap(page, "Enter");
        await waitForKeys(page, "J N Esc");
        assert.deepEqual(await nameInput(page), { hidden: true, value: "Anna" });
        assert.notEqual(await focusedId(page), "name");
        await tap(page, "J");

        await waitForKeys(page, kChoice);
        await check("the choice of a column");
        await game.waitForPixels(page, (pixels) => showsText(pixels, 24, 7, "Anna.......", 7, 0), "Anna's turn");
        const shown = (await promptLog(page)).length;
        await tap(page, "3");
        // The choice is taken: the match goes on, asking only for Esc, until Anna's next turn.
        const taken = await waitForPromptAfter(page, shown, "Esc");
        await waitForPromptAfter(page, taken + 1, kChoice);
        await tap(page, "Esc");
        await waitForKeys(page, "J N");
        await game.waitForPixels(page, showsQuitQuestion, "the question to abandon");
        await check("the quit dialog");
        await tap(page, "N");
        await game.waitForPixels(page, (pixels) => !showsQuitQuestion(pixels), "the dialog gone");
        await waitForKeys(page, kChoice);
        await tap(page, "Esc");
        await waitForKeys(page, "J N");
        await tap(page, "J");
        await game.waitForScreen(page, kTitle, "title after abandoning");

        assert.deepEqual(await pushedKeys(page), [
          ...codes("1N"), ...codes("Anna"), kEnter, ...codes("J3"), kEscape, ...codes("N"), kEscape,
          ...codes("J"),
        ]);
      });

      it("pages through the instructions by taps", async (t) => {
        const menu = await menuOn(t, device);
        if (!menu) return;
        const { page, check } = menu;
        await tap(page, "2");
        await game.waitForScreen(page, screenPixels(readGolden("instructions_page1_colour")), "page 1");
        await waitForKeys(page, "PgDn Esc");
        await check("page 1");
        await tap(page, "PgDn");
        await game.waitForScreen(page, screenPixels(readGolden("instructions_page2_colour")), "page 2");
        await waitForKeys(page, "PgUp PgDn Esc");
        await check("page 2");
        await tap(page, "PgUp");
        await game.waitForScreen(page, screenPixels(readGolden("instructions_page1_colour")), "page 1 again");
        await tap(page, "Esc");
        await game.waitForScreen(page, kTitle, "title again");
      });

      it("plays the computer against itself to the winner, and a tap goes back to the menu", async (t) => {
        const menu = await menuOn(t, device, "?speed=100");
        if (!menu) return;
        const { page, check } = menu;
        await tap(page, "1");
        await waitForKeys(page, "J N Esc");
        await tap(page, "J");
        await waitForPromptAfter(page, 0, "J N Esc");
        // Player 2's question is a new prompt after player 1's.
        const log = await promptLog(page);
        await tap(page, "J");
        await waitForPromptAfter(page, log.length, "Esc");
        await game.waitForPixels(page, showsWinnerLine, "the winner line");
        await waitForKeys(page, "Toets");
        await check("the winner");
        await tap(page, "Toets");
        await game.waitForScreen(page, kTitle, "title after the match");
      });
    });
  }

  it("keeps the screen and the keys out of the notch and the rounded corners", async (t) => {
    const insets = { top: 0, left: 47, right: 47, bottom: 21 };
    const page = await openOn(t, kPhoneOnItsSide);
    if (!page) return;
    const session = await page.puppeteer.createCDPSession();
    await session.send("Emulation.setSafeAreaInsetsOverride", { insets });
    await game.waitForScreen(page, kTitle, "title");
    await waitForKeys(page, "1 2 9");
    const { width, height } = kPhoneOnItsSide.viewport;
    const safe = { left: insets.left, top: insets.top, right: width - insets.right, bottom: height - insets.bottom };
    assertLayout(await measure(page), kPhoneOnItsSide, "menu", safe);
    await session.detach();
  });

  it("does not scroll or move when a finger drags across it", async (t) => {
    const page = await openOn(t, kPhone);
    if (!page) return;
    await game.waitForScreen(page, kTitle, "title");
    await waitForKeys(page, "1 2 9");
    const finger = page.puppeteer.touchscreen;
    for (const [from, to] of [[500, 100], [100, 800], [300, 600]]) {
      await finger.touchStart(195, from);
      for (let step = 1; step <= 5; ++step) await finger.touchMove(195, from + ((to - from) * step) / 5);
      await finger.touchEnd();
    }
    const offsets = await page.evaluate(() => [scrollX, scrollY, visualViewport.offsetTop, visualViewport.pageTop]);
    assert.deepEqual(offsets, [0, 0, 0, 0]);
    assert.ok((await game.waitForScreen(page, kTitle, "the menu unchanged")));
  });

  describe("the name typed with the phone's keyboard", () => {
    // Opens player 1's name field with the input focused, as a tap on it leaves it; null when
    // `t` is skipped.
    async function nameField(t) {
      const page = await openOn(t, kPhone);
      if (!page) return null;
      await game.waitForScreen(page, kTitle, "title");
      await recordKeys(page);
      await tap(page, "1");
      await waitForKeys(page, "J N Esc");
      await tap(page, "N");
      await waitForKeys(page, "Enter Esc");
      await page.tap("#name");
      await page.evaluate(() => { window.pushedKeys = []; });
      return page;
    }

    it("reaches the game once per letter: composed, corrected, and as characters the PC has", async (t) => {
      const page = await nameField(t);
      if (!page) return;
      // A word composed step by step reaches the field as each step changes it, and ends there as
      // composed, no letter twice.
      await composeOnPhone(page, ["Z", "Zo", "Zoe", "Zo\u00eb"], "Zo\u00eb");
      await game.waitForPixels(page, (pixels) => nameShown(pixels, "Zo\u00eb"), "the composed name");
      assert.deepEqual(await pushedKeys(page), [...codes("Zoe"), kBackspace, 0x89]);
      assert.equal((await nameInput(page)).value, "Zo\u00eb");

      // Characters the PC does not have are not typed at all; the others are.
      await page.evaluate(() => { window.pushedKeys = []; });
      await typeOnPhone(page, "\u20ac\u{1f600}x\u03b1");
      await game.waitForPixels(page, (pixels) => nameShown(pixels, "Zo\u00ebx\u03b1"), "the PC's characters");
      assert.deepEqual(await pushedKeys(page), [...codes("x"), 0xe0]);
      assert.equal((await nameInput(page)).value, "Zo\u00ebx\u03b1");

      // A correction of letters inside the name: the field is given Backspaces to there, then the
      // rest again.
      await page.evaluate(() => {
        window.pushedKeys = [];
        document.getElementById("name").setSelectionRange(1, 2);
      });
      await typeOnPhone(page, "a");
      await game.waitForPixels(page, (pixels) => nameShown(pixels, "Za\u00ebx\u03b1"), "the corrected name");
      assert.deepEqual(await pushedKeys(page), [...Array(4).fill(kBackspace), ...codes("a"), 0x89, ...codes("x"), 0xe0]);
    });

    it("keeps to the field's 8 characters, even when a whole suggestion replaces them", async (t) => {
      const page = await nameField(t);
      if (!page) return;
      await typeOnPhone(page, "Abcdefghij");
      await game.waitForPixels(page, (pixels) => nameShown(pixels, "Abcdefgh"), "eight characters");
      assert.equal((await nameInput(page)).value, "Abcdefgh");
      assert.deepEqual(await pushedKeys(page), codes("Abcdefgh"));
      // Sixteen keys at once, more than the keyboard buffer holds: none is lost.
      await page.evaluate(() => document.getElementById("name").select());
      await typeOnPhone(page, "Zyxwvuts");
      await game.waitForPixels(page, (pixels) => nameShown(pixels, "Zyxwvuts"), "the replaced name");
      // The phone's Backspace and its Enter key.
      await page.press("Backspace");
      await game.waitForPixels(page, (pixels) => nameShown(pixels, "Zyxwvut"), "one character less");
      await page.press("Enter");
      await waitForKeys(page, "J N Esc");
      assert.equal(await focusedId(page), "view");
      assert.deepEqual(await pushedKeys(page), [
        ...codes("Abcdefgh"), ...Array(8).fill(kBackspace), ...codes("Zyxwvuts"), kBackspace, kEnter,
      ]);
    });
  });

  it("sends one key for a long press", async (t) => {
    const page = await openOn(t, kPhone);
    if (!page) return;
    await game.waitForScreen(page, kTitle, "title");
    await tap(page, "2");
    await waitForKeys(page, "PgDn Esc");
    await recordKeys(page);
    const shown = (await promptLog(page)).length;
    // Longer than a long press, and than a physical key's delay before it repeats.
    await longPress(page, "PgDn", 1200);
    await game.waitForScreen(page, screenPixels(readGolden("instructions_page2_colour")), "page 2");
    await waitForKeys(page, "PgUp PgDn Esc");
    assert.deepEqual(await pushedKeys(page), [kPgDn]);
    assert.deepEqual((await promptLog(page)).slice(shown), ["PgUp PgDn Esc"]);
  });

  it("starts the sound with a tap", async (t) => {
    const page = await openOn(t, kPhone);
    if (!page) return;
    await game.waitForScreen(page, kTitle, "title");
    assert.equal(await page.evaluate(() => torvelikHost.speaker.context), null);
    await tap(page, "2");
    await page.waitFor(() => torvelikHost.speaker.context?.state === "running");
  });

  it("shows a Toets key after 9 that starts the game again", async (t) => {
    const page = await openOn(t, kPhone);
    if (!page) return;
    await game.waitForScreen(page, kTitle, "title");
    await tap(page, "9");
    const blank = screenPixels(Array(kRows * kColumns).fill({ code: 0x20, fg: 7, bg: 0, blink: false }));
    await game.waitForScreen(page, blank, "the blank screen of the end");
    await waitForKeys(page, "Toets");
    await tap(page, "Toets");
    await game.waitForScreen(page, kTitle, "title after the end");
    await waitForKeys(page, "1 2 9");
  });

  it("shows the keys on other screens on request, remembered, and a click is one key", async () => {
    const page = await game.open();
    await game.waitForScreen(page, kTitle, "title");
    const keysShown = () => page.evaluate(() => getComputedStyle(document.getElementById("keys")).display !== "none");
    assert.equal(await keysShown(), false);
    await page.click("#keys-toggle");
    assert.equal(await keysShown(), true);
    await waitForKeys(page, "1 2 9");
    assertLayout(await measure(page), kDesktop, "the menu with keys");
    await page.reload();
    await game.waitForScreen(page, kTitle, "title after a reload");
    assert.equal(await keysShown(), true);
    await waitForKeys(page, "1 2 9");
    await recordKeys(page);
    await page.click("#keys button:nth-of-type(2)");
    await game.waitForScreen(page, screenPixels(readGolden("instructions_page1_colour")), "page 1");
    assert.deepEqual(await pushedKeys(page), codes("2"));
    await page.click("#keys-toggle");
    assert.equal(await keysShown(), false);
  });
});
