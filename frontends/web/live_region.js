// The game in words for a screen reader: each event the program tells becomes one entry of a
// visually hidden live region, which the reader says as it appears.
//
// A computer playing at ?speed=100 tells a hundred events a second, far more than anyone can
// hear, so the region paces itself by a plain model of a reader: it says kCharsPerSecond
// characters a second, and a key the player presses silences it, as screen readers do.
// - An event is written at once while the reader would say what is already written within
//   kBacklogMs; otherwise it is held.
// - Held events are written once the reader is that close again, and at once when the program
//   waits for the player to press a key.
// - Held events that the reader can say within kBacklogMs are written as they are. More become
//   one summary: how many events were passed over, and the sentences of the standing (which the
//   program keeps) that changed since the last entry. When the program waits for the player, the
//   last event is not passed over but follows the summary as it is: it is what the program asks.
// - Only the last kKeptEntries entries stay in the region.
class LiveRegion {
  static kCharsPerSecond = 30;  // about 300 words a minute, as screen reader users listen
  static kBacklogMs = 8000;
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
    this.standingHeard = "";  // the standing as the entries written so far have told it
    this.timerSet = false;
  }

  // One event of the game.
  tell(text) {
    // The program keeps the standing after it tells an event, so it is now as the events so far
    // left it.
    if (this.held.length === 0) this.standingHeard = this.standing();
    if (this.held.length === 0 && this.backlogMs() <= LiveRegion.kBacklogMs) {
      this.write(text);
      return;
    }
    this.held.push(text);
    this.waitForReader();
  }

  // The program waits for a key from the player.
  waitsForPlayer() {
    this.writeHeld(true);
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
    this.standingHeard = this.standing();
    this.write(this.standingHeard);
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
    if (held.length === 0) return;
    const heldMs = held.reduce((sum, text) => sum + LiveRegion.readingMs(text), 0);
    const passed = waiting ? held.length - 1 : held.length;
    // Passing over one event alone would say less than the event.
    if (heldMs <= LiveRegion.kBacklogMs || passed < 2) {
      held.forEach((text) => this.write(text));
      return;
    }
    this.write([`${passed} meldingen overgeslagen.`, ...this.standingChanges()].join(" "));
    this.standingHeard = this.standing();
    if (waiting) this.write(held.at(-1));
  }

  // The sentences of the standing that differ from those it had at the last entry.
  standingChanges() {
    const heard = new Set(LiveRegion.sentences(this.standingHeard));
    return LiveRegion.sentences(this.standing()).filter((sentence) => !heard.has(sentence));
  }

  static sentences(text) {
    return text.match(/[^.!?]+[.!?]*\s*/g)?.map((sentence) => sentence.trim()) ?? [];
  }
}
