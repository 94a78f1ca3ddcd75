// The PC keyboard buffer fed by the browser's keydown events: the same keys as the terminal
// front end, as a character code or NUL plus an extended code.

// Keys that the PC reports as NUL followed by a scan code.
const kExtendedKeys = {
  Home: 71, ArrowUp: 72, PageUp: 73, ArrowLeft: 75, ArrowRight: 77, End: 79, ArrowDown: 80,
  PageDown: 81, Insert: 82, Delete: 83,
  F1: 59, F2: 60, F3: 61, F4: 62, F6: 64, F7: 65, F8: 66, F9: 67, F10: 68,
};
// F5 is missing above on purpose: it reloads the page, and like F11, F12 and every Ctrl, Cmd or
// Alt combination it stays the browser's.
// Tab too, with or without Shift: it moves the focus between the screen and the page's buttons,
// so that a keyboard can always leave the game.
const kControlKeys = { Backspace: 8, Enter: 13, Escape: 27 };

class PcKeyboard {
  // The PC's buffer holds 15 keys; further keys are lost.
  static kBufferSize = 15;
  static kExtended = 0x100;

  constructor() {
    this.keys = [];
    this.cp437 = new Map();
    this.onKey = () => {};
  }

  // Which code page 437 code each Unicode character is typed as.
  setCharacterTable(unicodeOfCode) {
    this.cp437 = new Map();
    unicodeOfCode.forEach((unicode, code) => {
      if (code >= 0x20) this.cp437.set(unicode, code);
    });
  }

  // The key as the game reads it: a character code, kExtended + scan code, or null for keys
  // that are not the game's.
  translate(event) {
    // AltGr, which types characters on many keyboards, reports itself as Ctrl and Alt as well.
    const altGraph = event.getModifierState && event.getModifierState("AltGraph");
    if (!altGraph && (event.ctrlKey || event.metaKey || event.altKey)) return null;
    if (event.key in kControlKeys) return kControlKeys[event.key];
    if (event.key in kExtendedKeys) return PcKeyboard.kExtended + kExtendedKeys[event.key];
    const chars = [...event.key];
    if (chars.length !== 1) return null;
    const code = this.cp437.get(chars[0].codePointAt(0));
    return code === undefined ? null : code;
  }

  // Buffers a key as translate gave it; a key past the full buffer is lost.
  push(key) {
    if (this.keys.length < PcKeyboard.kBufferSize) this.keys.push(key);
    this.onKey();
  }

  take() {
    return this.keys.length > 0 ? this.keys.shift() : -1;
  }

  hasKey() {
    return this.keys.length > 0;
  }
}
