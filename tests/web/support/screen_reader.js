// What a screen reader gets from the page. In Chromium it is read from the accessibility tree
// over the DevTools protocol, as assistive technology reads it; engines without that protocol
// give the live region's and the focused element's markup instead.
//   const reader = await ScreenReader.attach(page)
//   reader.accessibilityTree           whether this reader reads Chromium's tree
//   await reader.next(count = 1)       the next entry (or `count` entries) heard, once they come
//   await reader.through(text)         the entries heard up to and including `text` (or a RegExp)
//   reader.heard                       every entry heard since attach, oldest first
//   await reader.focused()             { role, name, pressed } of what has the focus; pressed
//                                      is "true", "false" or null

const assert = require("node:assert/strict");
const { sleep } = require("./browser");

const kPatienceMs = 30000;
// Looks at the page five times a second: often enough that no entry comes and goes unseen, and
// seldom enough that WebKit, whose page can give way under scripts run while the game is busy,
// keeps up.
const kPollMs = 200;

function matches(entry, text) {
  return text instanceof RegExp ? text.test(entry) : entry === text;
}

// The region's entries and the focused control from the page's markup.
function fromMarkup() {
  const regions = [...document.querySelectorAll('[role="log"]')];
  const element = document.activeElement;
  const pressed = element.getAttribute("aria-pressed");
  return {
    regions: regions.map((region) => ({
      live: region.getAttribute("aria-live"),
      entries: [...region.children].map((entry) => entry.textContent),
    })),
    focused: {
      role: element.getAttribute("role") ?? element.localName,
      name: element.getAttribute("aria-label") ?? element.textContent.trim(),
      pressed,
    },
  };
}

class ScreenReader {
  static async attach(page) {
    const session = page.lacks("cdp") ? null : await page.puppeteer.createCDPSession();
    return new ScreenReader(page, session);
  }

  constructor(page, session) {
    this.page = page;
    this.session = session;
    this.accessibilityTree = session !== null;
    this.shown = [];  // the region's entries at the last look
    this.heard = [];
    this.taken = 0;  // how many of `heard` the test has taken
  }

  // The live region's entries, oldest first, and the focused node; fails unless there is
  // exactly one region of role log, and it is polite. A tree read while an entry is being added
  // may show it without its text yet: then it is read again.
  async look() {
    for (;;) {
      const { regions, focused } = this.session ? await this.lookInTree() : await this.page.evaluate(fromMarkup);
      assert.equal(regions.length, 1, "live regions of role log");
      const [{ live, entries }] = regions;
      assert.equal(live, "polite");
      if (entries.every(Boolean)) return { entries, focused };
      await sleep(kPollMs);
    }
  }

  async lookInTree() {
    const { nodes } = await this.session.send("Accessibility.getFullAXTree");
    const byId = new Map(nodes.map((node) => [node.nodeId, node]));
    const property = (node, name) => node.properties?.find((p) => p.name === name)?.value.value;
    const textOf = (node) => {
      if (!node) return "";
      if (node.role?.value === "StaticText") return node.name.value;
      return (node.childIds ?? []).map((id) => textOf(byId.get(id))).join("");
    };
    const visible = nodes.filter((node) => !node.ignored);
    const regions = visible.filter((node) => node.role?.value === "log").map((log) => ({
      live: property(log, "live"),
      entries: log.childIds.map((id) => textOf(byId.get(id))),
    }));
    const node = visible.find((n) => property(n, "focused") && n.role?.value !== "RootWebArea");
    const focused = node && { role: node.role.value, name: node.name.value, pressed: property(node, "pressed") ?? null };
    return { regions, focused };
  }

  async focused() {
    return (await this.look()).focused;
  }

  // Reads the region again and adds what is new to `heard`. The region keeps only its last
  // entries, so the new ones follow the longest overlap of what was there before with what is
  // there now.
  async listen() {
    const { entries } = await this.look();
    const before = this.shown;
    let dropped = 0;
    while (dropped < before.length &&
           !before.slice(dropped).every((text, i) => i < entries.length && entries[i] === text))
      ++dropped;
    assert.ok(before.length === 0 || dropped < before.length, "entries came and went between two looks");
    this.heard.push(...entries.slice(before.length - dropped));
    this.shown = entries;
    return this.heard;
  }

  async next(count = 1) {
    const taken = await this.waitUntil((added) => (added.length >= count ? count : -1), `${count} more entries`);
    return count === 1 ? taken[0] : taken;
  }

  async through(text) {
    return this.waitUntil((added) => added.findIndex((entry) => matches(entry, text)) + 1 || -1, String(text));
  }

  // Waits until `take(added)`, given the entries not yet taken, gives how many to take.
  async waitUntil(take, what) {
    const deadline = Date.now() + kPatienceMs;
    let added;
    do {
      added = (await this.listen()).slice(this.taken);
      const count = take(added);
      if (count >= 0) {
        this.taken += count;
        return added.slice(0, count);
      }
      await sleep(kPollMs);
    } while (Date.now() < deadline);
    assert.fail(`never heard: ${what}; heard instead\n${added.join("\n")}`);
  }
}

module.exports = { ScreenReader };
