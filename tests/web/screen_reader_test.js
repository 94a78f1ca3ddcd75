// The game as a screen reader gets it: the live region (in Chromium's accessibility tree, in the
// other engines from the markup) through a whole flow, its pace at ?speed=100, the keyboard's
// way through the page's controls, and axe-core's rules.

const { describe, it, before, after } = require("node:test");
const assert = require("node:assert/strict");
const fs = require("node:fs");
const { GamePage, engine } = require("./support/game_page");
const { ScreenReader } = require("./support/screen_reader");
const { readGolden, screenPixels, cellPixels, cutCell } = require("./support/vga_reference");

const kMenu = "TORVELIK, hoofdmenu. Kies een mogelijkheid. Toetsen: 1 Torvelik spelen, 2 Instrukties of 9 " +
    "Einde programma.";
const kComputerQuestion = ": COMPUTER? Toetsen: J ja, de computer speelt, N nee, een mens speelt of Esc terug " +
    "naar het menu.";
const kChoice = " Maak Uw keuze: toets 1 tot 6 kiest een kolom, Esc breekt het spel af.";
const kQuitQuestion = "Spel afbreken? Toetsen: J ja, spel afbreken of N nee, verder spelen.";
const kWinner = /^(Speler [12]) wint het spel met 3 kolommen! Druk op een toets\.$/;
const kSummary = /^(\d+) meldingen overgeslagen\. /;

// The pips of each die value as (row within the frame, screen column), from the dice's rules.
const kTopLeft = [1, 65], kTopRight = [1, 71], kMiddleLeft = [2, 65], kCentre = [2, 68];
const kMiddleRight = [2, 71], kBottomLeft = [3, 65], kBottomRight = [3, 71];
const kPips = {
  1: [kCentre],
  2: [kTopLeft, kBottomRight],
  3: [kTopLeft, kCentre, kBottomRight],
  4: [kTopLeft, kTopRight, kBottomLeft, kBottomRight],
  5: [kTopLeft, kTopRight, kCentre, kBottomLeft, kBottomRight],
  6: [kTopLeft, kTopRight, kMiddleLeft, kMiddleRight, kBottomLeft, kBottomRight],
};
const kPipCells = [kTopLeft, kTopRight, kMiddleLeft, kCentre, kMiddleRight, kBottomLeft, kBottomRight];

// Whether die 1 (frame from row 13) or die 2 (from row 19) shows `value` and no other pip.
function showsDie(pixels, die, value) {
  const top = 13 + 6 * (die - 1);
  const pip = cellPixels({ code: 0xfe, fg: 15, bg: 1, blink: false });
  const blank = cellPixels({ code: 0x20, fg: 15, bg: 1, blink: false });
  return kPipCells.every((cell) =>
    cutCell(pixels, top + cell[0], cell[1]).equals(kPips[value].includes(cell) ? pip : blank));
}

function assertNothingRepeated(heard) {
  heard.forEach((entry, i) => assert.notEqual(entry, heard[i - 1], `said twice in a row: ${entry}`));
}

describe(`screen reader in ${engine}`, () => {
  let game;
  before(async () => { game = await GamePage.start(); });
  after(() => game.finish());

  async function openAtMenu(query = "", options = {}) {
    const page = await game.open(query, options);
    const reader = await ScreenReader.attach(page);
    assert.equal(await reader.next(), kMenu);
    return { page, reader };
  }

  it("paces the region to what a reader can say, summing up what it passes over", async () => {
    const page = await game.open();
    // A region of its own, on a clock the test turns: 30 characters take a second to say, and
    // the reader may lag 8 seconds behind.
    const written = await page.evaluate(() => {
      const element = document.createElement("div");
      let now = 0;
      let timers = [];
      const heights = [0, 0, 0];
      let turn = "A";
      const standing = () => `Stand. Kolom 1: ${heights[1]}. Kolom 2: ${heights[2]}. ${turn} is aan de beurt.`;
      const region = new LiveRegion(element, standing, {
        now: () => now,
        later: (run, ms) => timers.push({ at: now + ms, run }),
      });
      const passTime = (ms) => {
        now += ms;
        const due = timers.filter((timer) => timer.at <= now);
        timers = timers.filter((timer) => timer.at > now);
        due.forEach((timer) => timer.run());
      };
      // An event of 3 s that, as the program does, changes the standing after it is told.
      const stack = (column, height) => {
        region.tell(`column ${column} to ${height} `.padEnd(90, "."));
        heights[column] = height;
      };
      const entries = () => [...element.children].map((entry) => entry.textContent);
      const steps = [];
      region.tell("a".repeat(180));  // 6 s to say
      region.tell("b".repeat(90));  // 3 s, after 6 s still to say: written
      region.tell("c");  // after 9 s still to say: held
      steps.push(entries());
      passTime(999);
      steps.push(entries());
      passTime(1);  // 8 s still to say: the one held is written as it is
      steps.push(entries());
      region.tell("d");  // 8.03 s still to say: held, and the next with it
      region.tell("e");
      passTime(40);  // two held, shorter to say than a summary: written as they are
      steps.push(entries());

      region.silence();  // a key: the reader starts afresh
      element.replaceChildren();
      for (let height = 1; height <= 7; ++height) stack(1, height);
      steps.push(entries());
      passTime(60000);  // four held: the changed sentence of the standing instead
      steps.push(entries());

      element.replaceChildren();
      for (let height = 1; height <= 6; ++height) stack(2, height);
      turn = "B";
      region.tell("B wint het spel!");
      steps.push(entries());
      region.waitsForPlayer();  // the summary, and the question the program waits on
      steps.push(entries());
      region.tellStanding();
      steps.push(entries().slice(-1));

      for (let i = 1; i <= 45; ++i) {
        region.silence();
        region.tell(`key ${i}`);
      }
      steps.push([element.childElementCount, entries()[0]]);
      return steps;
    });
    const stacked = (column, height) => `column ${column} to ${height} `.padEnd(90, ".");
    const ab = ["a".repeat(180), "b".repeat(90)];
    const first = [stacked(1, 1), stacked(1, 2), stacked(1, 3)];
    const second = [stacked(2, 1), stacked(2, 2), stacked(2, 3)];
    assert.deepEqual(written, [
      ab,
      ab,
      [...ab, "c"],
      [...ab, "c", "d", "e"],
      first,
      [...first, "4 meldingen overgeslagen. Kolom 1: 7."],
      second,
      [...second, "3 meldingen overgeslagen. Kolom 2: 6. B is aan de beurt.", "B wint het spel!"],
      ["Stand. Kolom 1: 7. Kolom 2: 6. B is aan de beurt."],
      [40, "key 6"],
    ]);
  });

  it("tells a whole flow: menu, set-up, a person's throw, the quit question, the instructions", async () => {
    const { page, reader } = await openAtMenu();

    await page.press("1");
    assert.equal(await reader.next(), `Speler 1${kComputerQuestion}`);
    await page.press("n");
    assert.equal(await reader.next(),
                 "Speler 1: wat is Uw naam? Typ hem en druk op Enter; Esc gaat terug naar het menu.");
    await page.type("Eva");
    assert.deepEqual(await reader.next(3), ["E", "v", "a"]);
    await page.press("Enter");
    assert.deepEqual(await reader.next(2), ["Speler 1 heet Eva.", `Speler 2${kComputerQuestion}`]);
    await page.press("j");
    assert.deepEqual(await reader.next(3), [
      "Speler 2: de computer speelt.",
      "Het spel begint: Eva stapelt links in geel, COMPUTER rechts in rood. Wie het eerst 3 kolommen " +
          "van 20 blokken vult, wint.",
      `Eva is aan de beurt.${kChoice}`,
    ]);

    // The whole standing, from the button outside the screen; a click leaves the keys to the game.
    await page.click("#standing");
    const columns = [1, 2, 3, 4, 5, 6].map((face) => ` Kolom ${face}: Eva 0, COMPUTER 0.`).join("");
    assert.equal(await reader.next(),
                 `Stand: Eva heeft 0 kolommen gewonnen, COMPUTER 0 kolommen.${columns} Eva is aan de beurt.`);

    await page.press("3");
    assert.equal(await reader.next(), "Eva kiest kolom 3.");
    const [, die1, die2] = /^Worp: ([1-6]) en ([1-6])\.$/.exec(await reader.next()).map(Number);
    await game.waitForPixels(page, (pixels) => showsDie(pixels, 1, die1) && showsDie(pixels, 2, die2),
                             `the dice ${die1} and ${die2} on the screen`);
    // Each die adds a block to Eva's column of its face, and one more to the chosen column 3.
    const height = {};
    const stacked = [die1, die2].map((face) => {
      height[face] = (height[face] ?? 0) + (face === 3 ? 2 : 1);
      return `Kolom ${face}: Eva ${height[face]}, COMPUTER 0.`;
    });
    assert.deepEqual(await reader.next(2), stacked);
    if (die1 === 3 || die2 === 3) {
      assert.deepEqual(await reader.next(2), [
        "Een dobbelsteen toont kolom 3: Eva mag nog een keer gooien.",
        `Eva is weer aan de beurt.${kChoice}`,
      ]);
    } else {
      assert.equal(await reader.next(), "COMPUTER is aan de beurt.");
    }

    await page.press("Escape");
    await reader.through(kQuitQuestion);
    assert.deepEqual(await page.evaluate(() => torvelikHost.prompt.keys.map((key) => key.name)), ["J", "N"]);
    await page.press("n");
    assert.equal(await reader.next(), "Het spel gaat verder.");
    await page.press("Escape");
    await reader.through(kQuitQuestion);
    await page.press("j");
    assert.equal(await reader.next(), kMenu);

    await page.press("2");
    const page1 = await reader.next();
    assert.match(page1, /^Instrukties, pagina 1 van 3\. DEELNEMERS : Dit spel kan gespeeld worden door twee/);
    assert.ok(page1.endsWith(" Toetsen: PgDn volgende pagina of Esc hoofdmenu."), page1);
    await page.press("PageDown");
    const page2 = await reader.next();
    assert.match(page2, /^Instrukties, pagina 2 van 3\. /);
    assert.ok(page2.endsWith(" Toetsen: PgUp vorige pagina, PgDn volgende pagina of Esc hoofdmenu."), page2);
    await page.press("PageUp");
    assert.equal(await reader.next(), page1);
    await page.press("Escape");
    assert.equal(await reader.next(), kMenu);
    assertNothingRepeated(reader.heard);
  });

  it("sums up a computer match at ?speed=100 and tells its winner; the blinking says nothing", async () => {
    const { page, reader } = await openAtMenu("?speed=100");
    // Every event the program tells, counted before the page paces them.
    await page.evaluate(() => {
      const tell = torvelikHost.onNarrate;
      window.told = 0;
      torvelikHost.onNarrate = (text) => {
        ++window.told;
        tell(text);
      };
    });
    await game.pressWhenAsked(page, ["1", "j", "j"]);
    const heard = await reader.through(kWinner);
    const told = await page.evaluate(() => window.told);

    assert.deepEqual(heard.slice(0, 5), [
      `Speler 1${kComputerQuestion}`,
      "Speler 1: de computer speelt.",
      `Speler 2${kComputerQuestion}`,
      "Speler 2: de computer speelt.",
      "Het spel begint: Speler 1 stapelt links in geel, Speler 2 rechts in rood. Wie het eerst 3 kolommen " +
          "van 20 blokken vult, wint.",
    ]);
    // Each event is heard as it is or counted in a summary.
    const summaries = heard.filter((entry) => kSummary.test(entry));
    assert.ok(summaries.length >= 1, "no summary");
    const passedOver = summaries.reduce((sum, entry) => sum + Number(kSummary.exec(entry)[1]), 0);
    assert.equal(passedOver + heard.length - summaries.length, told);
    // Before the winner, a summary that names the third column won and, where the standing told
    // whose turn it was, who has won.
    const [, winner] = kWinner.exec(heard.at(-1));
    assert.match(heard.at(-2), kSummary);
    const third = new RegExp(winner === "Speler 1" ? "Stand: Speler 1 heeft 3 kolommen gewonnen"
                                                     : ", Speler 2 3 kolommen\\.");
    assert.match(heard.at(-2), third);
    assert.ok(heard.at(-2).endsWith(` ${winner} heeft het spel gewonnen.`), heard.at(-2));
    assert.doesNotMatch(heard.at(-2), /aan de beurt/);
    assert.equal(await page.evaluate(() => torvelikHost.prompt.anyKey), true);
    assertNothingRepeated(heard);

    // The winner's columns blink on; the next thing heard is the menu the key brings back.
    await page.press("x");
    assert.equal(await reader.next(), kMenu);
  });

  it("lets the keyboard leave the screen: Tab reaches the buttons, whose keys are their own", async () => {
    const { page, reader } = await openAtMenu("", { record: true });
    const title = screenPixels(readGolden("title_menu_colour"));
    await game.waitForScreen(page, title, "title");
    // The focused element and the width of its ring. A window without the system's focus (WebKit's
    // under Xvfb) shows no focus at all; there only the element is compared.
    const focused = () => page.evaluate(() => {
      const element = document.activeElement;
      const style = getComputedStyle(element);
      if (!document.hasFocus()) return [element.id, "window without focus"];
      return [element.id, element.matches(":focus-visible") && style.outlineStyle !== "none" ? style.outlineWidth : "no ring"];
    });
    const ring = (await page.evaluate(() => document.hasFocus())) ? "3px" : "window without focus";
    assert.equal((await focused())[0], "view");

    await page.press("Tab");
    assert.deepEqual(await focused(), ["standing", ring]);
    assert.deepEqual(await reader.focused(), { role: "button", name: "Stand", pressed: null });
    await page.press("Enter");
    assert.equal(await reader.next(), "Er is geen spel bezig.");
    await page.press("2");  // the menu's 2, but typed on a button

    await page.press("Tab");
    assert.deepEqual(await focused(), ["sound", ring]);
    assert.deepEqual(await reader.focused(), { role: "button", name: "Geluid", pressed: "true" });
    await page.press("Enter");
    assert.deepEqual(await reader.focused(), { role: "button", name: "Geluid", pressed: "false" });
    await page.press(" ");
    assert.deepEqual(await reader.focused(), { role: "button", name: "Geluid", pressed: "true" });

    await page.press("Tab", ["Shift"]);
    assert.deepEqual(await focused(), ["standing", ring]);
    await page.press("Tab", ["Shift"]);
    assert.deepEqual(await focused(), ["view", ring]);

    // The game answers the menu's 2 with the instructions and no tone; had it seen Tab, Enter or
    // Space, it would have clicked, and had it seen the 2 typed on the button, it would show the
    // instructions already and click at this 2.
    await page.press("2");
    assert.match(await reader.next(), /^Instrukties, pagina 1 van 3\. /);
    assert.deepEqual(await page.evaluate(() => window.torvelikTestHooks.tones), []);
  });

  it("reaches and names the touch keys, shown on request, and Enter on one is its key", async () => {
    const { page, reader } = await openAtMenu();
    await page.click("#keys-toggle");
    await page.waitFor(() => document.querySelector('#keys button[data-key="1"]')?.getClientRects().length > 0);
    const focused = [];
    for (let i = 0; i < 6; ++i) {
      await page.press("Tab");
      focused.push(await reader.focused());
    }
    assert.deepEqual(focused.map(({ role, name }) => `${role} ${name}`), [
      "button Stand", "button Geluid", "button Toetsen",
      "button 1 Torvelik spelen", "button 2 Instrukties", "button 9 Einde programma",
    ]);
    await page.press("Tab", ["Shift"]);
    await page.press("Tab", ["Shift"]);
    await page.press("Enter");
    assert.equal(await reader.next(), `Speler 1${kComputerQuestion}`);
  });

  it("axe-core finds no violations at the title, in a match and with a notice", async () => {
    const axeSource = fs.readFileSync(require.resolve("axe-core/axe.min.js"), "utf8");
    for (const [query, keys] of [["", []], ["?speed=5", ["1", "j", "j"]], ["?speed=0", []]]) {
      const { page, reader } = await openAtMenu(query);
      await game.pressWhenAsked(page, keys);
      if (keys.length > 0) await reader.through(/^Het spel begint/);
      const violations = await page.evaluate(async (source) => {
        (0, eval)(source);
        const results = await axe.run(document, { resultTypes: ["violations"] });
        return results.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target).join(" ")}`);
      }, axeSource);
      assert.deepEqual(violations, [], `page ${query}`);
      assert.equal(await page.evaluate(() => document.getElementById("notice").hidden), query !== "?speed=0");
    }
  });
});
