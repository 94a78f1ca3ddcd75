// The game in words for a screen reader: each event the program tells becomes one entry of a
// visually hidden live region, which the reader says as it appears.
//
// A computer playing at ?speed=100 tells a hundred events a second, far more than anyone can
// hear, so the region paces itself by a plain model of a reader: it says kCharsPerSecond
// characters a second, and a key the player presses silences it, as screen readers do.
// - An event is written at once while the reader would say what is already written within
//   kBacklogMs; otherwise it is held.
// - Held events are written once the reader is that close again, and at once when the program
//   changes what it waits for (at the end of that turn of the program, so that the question it
//   asks then is among them).
// - Held events the reader could say within kBacklogMs, or a single one, are written as they are.
//   More make one entry: how many were passed over and the standing of the match, which the
//   program keeps up to date and which tells what they did. When the program waits for the
//   player, the last event follows as it is: it is what the program asks.
// - Only the last kKeptEntries entries stay in the region.
class LiveRegion {
  static kCharsPerSecond = 25;
  static kBacklogMs = 5000;
  static kKeptEntries = 40;

  // `standing()` gives the standing in words; `clock` is the real time the reader speaks in.
  constructor(element, standing, clock = {
    now: () => performance.now(),
    later: (run, ms) => setTimeout(run, ms),
  }) {
    this.element = element;
    this.standing = standing;
    this.clock = clock;
    this.freeAtMs = 0;  // when the reader will have said everything written
    this.held = [];
    this.timerSet = false;
    this.flushQueued = false;
  }

  // One event of the game.
  tell(text) {
    if (this.held.length === 0 && this.backlogMs() <= LiveRegion.kBacklogMs) {
      this.write(text);
      return;
    }
    this.held.push(text);
    this.waitForReader();
  }

  // The program waits for something else now.
  promptChanged() {
    if (this.flushQueued) return;
    this.flushQueued = true;
    queueMicrotask(() => {
      this.flushQueued = false;
      this.writeHeld(true);
    });
  }

  // The player pressed a key: the reader stops and is ready for what comes next.
  silence() {
    this.freeAtMs = this.clock.now();
    this.writeHeld(false);
  }

  // The whole standing, asked for by the player; it covers whatever is held.
  tellStanding() {
    this.freeAtMs = this.clock.now();
    this.held = [];
    this.write(this.standing());
  }

  backlogMs() {
    return Math.max(0, this.freeAtMs - this.clock.now());
  }

  static readingMs(text) {
    return (text.length * 1000) / LiveRegion.kCharsPerSecond;
  }

  write(text) {
    const entry = document.createElement("p");
    entry.textContent = text;
    this.element.append(entry);
    while (this.element.childElementCount > LiveRegion.kKeptEntries) this.element.firstElementChild.remove();
    this.freeAtMs = Math.max(this.freeAtMs, this.clock.now()) + LiveRegion.readingMs(text);
  }

  waitForReader() {
    if (this.timerSet) return;
    this.timerSet = true;
    this.clock.later(() => {
      this.timerSet = false;
      if (this.held.length === 0) return;
      if (this.backlogMs() > LiveRegion.kBacklogMs) {
        this.waitForReader();
      } else {
        this.writeHeld(false);
      }
    }, this.backlogMs() - LiveRegion.kBacklogMs);
  }

  writeHeld(waiting) {
    const held = this.held;
    this.held = [];
    const heldMs = held.reduce((sum, text) => sum + LiveRegion.readingMs(text), 0);
    if (held.length <= 1 || heldMs <= LiveRegion.kBacklogMs) {
      held.forEach((text) => this.write(text));
      return;
    }
    const passed = waiting ? held.length - 1 : held.length;
    this.write(`${passed} meldingen overgeslagen. ${this.standing()}`);
    if (waiting) this.write(held.at(-1));
  }
}
