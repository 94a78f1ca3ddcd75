// The machine the web back end runs on: clock, screen, keyboard and speaker of one page, and
// the waits through which the program hands the browser its turn.

// Milliseconds since the page started, standing still while the page is hidden.
class GameClock {
  constructor() {
    this.heldTotal = 0;
    this.heldSince = null;
  }

  now() {
    return (this.heldSince ?? performance.now()) - this.heldTotal;
  }

  hold(held) {
    if (held && this.heldSince === null) {
      this.heldSince = performance.now();
    } else if (!held && this.heldSince !== null) {
      this.heldTotal += performance.now() - this.heldSince;
      this.heldSince = null;
    }
  }
}

class WebHost {
  // Below this a timer would wait longer than asked (browsers round nested timers up to 4 ms);
  // the rest of such a wait passes in message turns instead.
  static kShortestTimerMs = 4;

  constructor(canvas, fontBase64) {
    this.clock = new GameClock();
    this.screen = new VgaScreen(canvas, fontBase64);
    this.keyboard = new PcKeyboard();
    this.speaker = new PcSpeaker();
    this.pending = null;
    this.restart = null;
    this.timer = null;
    this.hidden = false;
    this.channel = new MessageChannel();
    this.channel.port1.onmessage = () => this.check();
    this.keyboard.onKey = () => this.check();
    this.onNotice = () => {};
    // What the program waits for: { keys: [{ code, name, meaning }], anyKey, textField,
    // textLength }.
    this.prompt = { keys: [], anyKey: false, textField: false, textLength: 0 };
    this.onPromptChange = () => {};
    // One event of the game in words, and the standing of the match to say when asked.
    this.onNarrate = () => {};
    this.standing = "";
    // The program has nothing to do until the player presses a key.
    this.onWaitForKey = () => {};
    this.onSound = () => {};
    // Called with true when the program has ended and waits to start again, false when it starts.
    this.onEnded = () => {};
    this.speaker.onChange = () => this.onSound();
  }

  // What the program says about the machine when it starts (see torvelik_open).
  open(machine) {
    this.keyboard.setKeys(machine.unicodeOfCode, machine.namedKeys, machine.keyBufferSize);
    this.speaker.restFrequency = machine.restFrequency;
    this.screen.setBlinkPeriods(machine.blinkHalfPeriodMs, machine.cursorBlinkHalfPeriodMs);
    if (machine.mute) {
      this.speaker.setOn(false, false);
      this.onSound();
    }
  }

  onPrompt(prompt) {
    this.prompt = prompt;
    const hooks = window.torvelikTestHooks;
    if (hooks && hooks.prompts) hooks.prompts.push(prompt);
    this.onPromptChange(prompt);
  }

  // Resolves `wake` once the game clock reaches `untilMs` (never when it is negative) or, with
  // `forKey`, once a key is buffered.
  wait(untilMs, forKey, wake) {
    this.pending = { untilMs, forKey, wake };
    if (untilMs < 0 && forKey) this.onWaitForKey();
    const hooks = window.torvelikTestHooks;
    if (forKey && hooks && hooks.keyWaits) hooks.keyWaits.push(performance.now());
    this.channel.port2.postMessage(null);
  }

  // What the program waits for, { untilMs, forKey } as wait() was given it, or null while it
  // runs or has ended: tests learn from it when the program has done what they asked of it.
  waiting() {
    const pending = this.pending;
    return pending === null ? null : { untilMs: pending.untilMs, forKey: pending.forKey };
  }

  // After the program's end: resolves `wake` on the next key or click.
  waitForRestart(wake) {
    this.restart = wake;
    this.onEnded(true);
    this.onPrompt({ keys: [], anyKey: true, textField: false, textLength: 0 });
  }

  // A key or click that may start the program again; returns whether it did.
  takeRestart() {
    if (this.restart === null) return false;
    const wake = this.restart;
    this.restart = null;
    this.keyboard.keys = [];
    this.onEnded(false);
    wake();
    return true;
  }

  check() {
    const pending = this.pending;
    if (pending === null) return;
    clearTimeout(this.timer);
    this.timer = null;
    const keyCame = pending.forKey && this.keyboard.hasKey();
    const timeCame = pending.untilMs >= 0 && this.clock.now() >= pending.untilMs;
    if (keyCame || timeCame) {
      this.pending = null;
      pending.wake();
      return;
    }
    if (this.hidden || pending.untilMs < 0) return;
    const left = pending.untilMs - this.clock.now();
    if (left < WebHost.kShortestTimerMs) {
      this.channel.port2.postMessage(null);
    } else {
      this.timer = setTimeout(() => this.check(), left);
    }
  }

  setHidden(hidden) {
    if (hidden === this.hidden) return;
    this.hidden = hidden;
    this.clock.hold(hidden);
    this.speaker.hold(hidden);
    this.screen.pause(hidden);
    this.check();
  }

  present(cells, cursor) {
    this.screen.show(cells, cursor);
    const hooks = window.torvelikTestHooks;
    if (hooks && hooks.shown) hooks.shown.push(performance.now());
  }

  // A tone at game clock time `startMs`; `start` and `length` are its sub-ticks.
  tone(frequency, startMs, lengthMs, start, length) {
    const scheduled = this.speaker.play(frequency, startMs - this.clock.now(), lengthMs);
    const hooks = window.torvelikTestHooks;
    if (hooks && hooks.tones) hooks.tones.push({ frequency, start, length, scheduled });
  }
}
