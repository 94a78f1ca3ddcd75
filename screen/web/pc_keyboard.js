// The PC keyboard buffer fed by the browser's keydown events: the same keys as the terminal
// front end, as a character code or NUL plus an extended code.

class PcKeyboard {
  constructor() {
    this.keys = [];
    // Until the program has said which keys it reads, none is taken.
    this.cp437 = new Map();
    this.namedKeys = new Map();
    this.bufferSize = 0;
    this.onKey = () => {};
  }

  // The keys as the program reads them: the code page 437 code of each character (by Unicode),
  // the number of each key the browser names (by KeyboardEvent.key), and how many keys the
  // buffer holds.
  setKeys(unicodeOfCode, namedKeys, bufferSize) {
    this.cp437 = new Map();
    unicodeOfCode.forEach((unicode, code) => {
      if (code >= 0x20) this.cp437.set(unicode, code);
    });
    this.namedKeys = namedKeys;
    this.bufferSize = bufferSize;
  }

  // The key as the game reads it, a number the program gave, or null for keys that are not the
  // game's.
  translate(event) {
    // AltGr, which types characters on many keyboards, reports itself as Ctrl and Alt as well.
    const altGraph = event.getModifierState && event.getModifierState("AltGraph");
    if (!altGraph && (event.ctrlKey || event.metaKey || event.altKey)) return null;
    if (this.namedKeys.has(event.key)) return this.namedKeys.get(event.key);
    const chars = [...event.key];
    if (chars.length !== 1) return null;
    const code = this.cp437.get(chars[0].codePointAt(0));
    return code === undefined ? null : code;
  }

  // Buffers a key as translate gave it; a key past the full buffer is lost.
  push(key) {
    if (this.keys.length < this.bufferSize) this.keys.push(key);
    this.onKey();
  }

  take() {
    return this.keys.length > 0 ? this.keys.shift() : -1;
  }

  hasKey() {
    return this.keys.length > 0;
  }
}
