// What a screen reader gets from the page: Chromium's accessibility tree, read over the DevTools
// protocol as assistive technology reads it, not the page's DOM.

const assert = require("node:assert/strict");

const kPatienceMs = 30000;
const kPollMs = 40;

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

class ScreenReader {
  static async attach(page) {
    return new ScreenReader(await page.createCDPSession());
  }

  constructor(session) {
    this.session = session;
    this.shown = [];  // the region's entries at the last look
    this.heard = [];
    this.taken = 0;  // how many of `heard` the test has taken
  }

  async tree() {
    const { nodes } = await this.session.send("Accessibility.getFullAXTree");
    const byId = new Map(nodes.map((node) => [node.nodeId, node]));
    return { nodes, byId };
  }

  // The text of a node: its static texts in order.
  static textOf(byId, node) {
    if (node.role?.value === "StaticText") return node.name.value;
    return (node.childIds ?? []).map((id) => byId.get(id)).filter(Boolean)
        .map((child) => ScreenReader.textOf(byId, child)).join("");
  }

  // The entries of the live region (role log), oldest first; fails if there is not exactly one.
  // A tree read while an entry is being added may show it without its text yet: then it is read
  // again.
  async entries() {
    for (;;) {
      const { nodes, byId } = await this.tree();
      const logs = nodes.filter((node) => !node.ignored && node.role?.value === "log");
      assert.equal(logs.length, 1, "live regions of role log");
      const [log] = logs;
      assert.equal(log.properties.find((p) => p.name === "live")?.value.value, "polite");
      const entries = log.childIds.map((id) => byId.get(id)).map((node) => node && ScreenReader.textOf(byId, node));
      if (entries.every(Boolean)) return entries;
      await sleep(kPollMs);
    }
  }

  // Reads the region again and adds what is new to `heard`, the whole transcript since attach.
  // The region keeps only its last entries, so the new ones follow the longest overlap of what
  // was there before with what is there now.
  async listen() {
    const now = await this.entries();
    const before = this.shown;
    let dropped = 0;
    while (dropped < before.length &&
           !before.slice(dropped).every((text, i) => i < now.length && now[i] === text))
      ++dropped;
    assert.ok(before.length === 0 || dropped < before.length, "entries came and went between two looks");
    this.heard.push(...now.slice(before.length - dropped));
    this.shown = now;
    return this.heard;
  }

  // The next `count` entries heard after those already taken, once they have come.
  async next(count = 1) {
    const taken = await this.waitUntil((added) => added.length >= count ? count : -1,
                                       `${count} more entries`);
    return count === 1 ? taken[0] : taken;
  }

  // The entries heard after those already taken, up to and including the first that is `text`
  // (a string, or a RegExp it matches).
  async through(text) {
    return this.waitUntil((added) => added.findIndex((entry) => matches(entry, text)) + 1 || -1,
                          String(text));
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

  // The focused node's role, name and pressed state, as a reader announces it.
  async focused() {
    const { nodes } = await this.tree();
    const property = (node, name) => node.properties?.find((p) => p.name === name)?.value.value;
    const node = nodes.find((n) => !n.ignored && property(n, "focused") && n.role?.value !== "RootWebArea");
    if (!node) return null;
    return { role: node.role.value, name: node.name.value, pressed: property(node, "pressed") };
  }
}

function matches(entry, text) {
  return text instanceof RegExp ? text.test(entry) : entry === text;
}

module.exports = { ScreenReader };
