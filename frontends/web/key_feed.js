// The page's one way into the keyboard buffer, for the physical keyboard, the touch keys and the
// name typed on a phone. A key goes in as it comes and is lost when the buffer is full, as on the
// PC; a phone's keyboard may change several letters of a name at once (autocorrect, a finished
// composition), and the keys for that wait for room instead, and any key after them behind them.

class KeyFeed {
  constructor(host) {
    this.host = host;
    this.waiting = [];
    host.keyboard.onTake = () => this.drain();
    // The player pressed or tapped a key (a screen reader stops speaking then).
    this.onPress = () => {};
  }

  // A key pressed or tapped: starts the sound, or the program again after its end, or goes in.
  press(code) {
    this.onPress();
    this.host.speaker.start();
    if (this.host.takeRestart()) return;
    if (this.waiting.length > 0) this.waiting.push(code);
    else this.host.keyboard.push(code);
  }

  // Keys that must all arrive, in order: each waits until the buffer has room.
  type(codes) {
    this.waiting.push(...codes);
    this.drain();
  }

  // Keys still waiting belong to a question that is gone.
  clear() {
    this.waiting = [];
  }

  drain() {
    while (this.waiting.length > 0 && this.host.keyboard.hasRoom())
      this.host.keyboard.push(this.waiting.shift());
  }
}
