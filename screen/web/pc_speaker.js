// The PC speaker through Web Audio: every queued tone a square wave that starts and stops at
// the audio clock's time for its place on the game clock.

class PcSpeaker {
  static kVolume = 0.08;
  // Soft edges, so that a tone starts and stops without a click.
  static kEdgeSeconds = 0.0015;
  static kStorageKey = "torvelik.sound";

  constructor() {
    this.context = null;
    this.output = null;
    this.held = false;
    this.on = PcSpeaker.remembered() !== "off";
    // The frequency of a silent rest, as the program says.
    this.restFrequency = null;
    // Whether the choice remembered for the site holds here; a choice for one visit ends that.
    this.followsRemembered = true;
    this.onChange = () => {};
    // The button pressed in another tab of the site turns the sound here too.
    window.addEventListener("storage", (event) => {
      if (event.key !== PcSpeaker.kStorageKey && event.key !== null) return;
      if (!this.followsRemembered) return;
      this.turn(PcSpeaker.remembered() !== "off");
      this.onChange();
    });
  }

  static remembered() {
    try {
      return localStorage.getItem(PcSpeaker.kStorageKey);
    } catch {
      return null;
    }
  }

  // Browsers let a page sound only after a gesture: the first key or click calls this.
  start() {
    if (this.context !== null) return;
    const AudioContextClass = window.AudioContext || window.webkitAudioContext;
    if (!AudioContextClass) return;
    this.context = new AudioContextClass();
    this.output = this.context.createGain();
    this.output.gain.value = this.on ? 1 : 0;
    this.output.connect(this.context.destination);
    if (this.held) this.context.suspend();
  }

  // Sound on or off; `remember` keeps the choice for the next visit.
  setOn(on, remember) {
    this.followsRemembered = remember;
    this.turn(on);
    if (!remember) return;
    try {
      localStorage.setItem(PcSpeaker.kStorageKey, on ? "on" : "off");
    } catch {
      // Storage may be off in private windows; the choice then lasts for this visit.
    }
  }

  turn(on) {
    this.on = on;
    if (this.output !== null) this.output.gain.value = on ? 1 : 0;
  }

  // A hidden page holds the game clock, and the audio clock with it.
  hold(held) {
    this.held = held;
    if (this.context === null) return;
    if (held) this.context.suspend();
    else this.context.resume();
  }

  // Schedules a tone that starts `delayMs` from now on the game clock and lasts `lengthMs`.
  // Returns the audio clock's start and end, or null when it was not scheduled.
  play(frequency, delayMs, lengthMs) {
    if (this.context === null || this.context.state === "closed") return null;
    const begin = this.context.currentTime + Math.max(0, delayMs) / 1000;
    const end = begin + lengthMs / 1000;
    if (frequency === this.restFrequency) return { begin, end };
    const edge = Math.min(PcSpeaker.kEdgeSeconds, (end - begin) / 2);
    const oscillator = this.context.createOscillator();
    oscillator.type = "square";
    oscillator.frequency.value = frequency;
    const envelope = this.context.createGain();
    envelope.gain.setValueAtTime(0, begin);
    envelope.gain.linearRampToValueAtTime(PcSpeaker.kVolume, begin + edge);
    envelope.gain.setValueAtTime(PcSpeaker.kVolume, end - edge);
    envelope.gain.linearRampToValueAtTime(0, end);
    oscillator.connect(envelope).connect(this.output);
    oscillator.start(begin);
    oscillator.stop(end);
    oscillator.onended = () => envelope.disconnect();
    return { begin, end };
  }
}
