// The keys the program waits for, as buttons to tap: each sends its PC key the way the keyboard
// does, when the finger comes down, once however long it stays. The buttons come from the
// program's prompt, never from the screen; their text starts with the PC key's own name, so that
// screen readers and tests find each key by it.

class TouchKeys {
  constructor(area, keyboard, feed) {
    this.area = area;
    this.keyboard = keyboard;
    this.feed = feed;
    this.prompt = null;
    this.frame = 0;
    this.buttons = [];
    // A long press would otherwise open a menu or select the button's text.
    area.addEventListener("contextmenu", (event) => event.preventDefault());
  }

  // Shows the prompt's keys from the next frame on: a prompt that lasts no frame (between two
  // questions) is never drawn, so the keys do not flicker.
  show(prompt) {
    this.prompt = prompt;
    if (this.frame === 0) this.frame = requestAnimationFrame(() => this.draw());
  }

  draw() {
    this.frame = 0;
    for (const button of this.buttons) button.remove();
    // Where any key answers, one button stands for all of them.
    const anyKey = { code: this.keyboard.codeOfKey("Enter"), name: "Toets", meaning: "verder" };
    const keys = this.prompt.anyKey ? [anyKey] : this.prompt.keys;
    this.buttons = keys.map((key) => this.makeButton(key, TouchKeys.shape(key, keys)));
    this.area.append(...this.buttons);
  }

  // How wide a key is drawn (see #keys in index.html): the digits of the six columns to choose
  // in a row like the columns on the board, a pair of answers side by side, anything else across.
  // Esc always has the bottom row to itself, and PgUp and PgDn keep their halves on the first
  // and last page too, so that a finger paging on does not land on the other one.
  static shape(key, keys) {
    const isDigit = (k) => /^[0-9]$/.test(k.name);
    if (key.name === "PgUp" || key.name === "PgDn") return key.name === "PgUp" ? "half" : "half right";
    if (isDigit(key)) return keys.filter(isDigit).length > 3 ? "column" : "wide";
    const answers = keys.filter((k) => k.name !== "Esc" && !isDigit(k)).length;
    return key.name !== "Esc" && answers === 2 ? "half" : "wide";
  }

  makeButton(key, shape) {
    const button = document.createElement("button");
    button.type = "button";
    button.className = `key ${shape}`;
    button.dataset.key = key.name;
    const name = document.createElement("span");
    name.className = "key-name";
    name.textContent = key.name;
    const meaning = document.createElement("span");
    meaning.className = "key-meaning";
    // Narrow keys say "3 kolom" rather than "3 kolom 3"; screen readers still hear it all.
    const repeated = ` ${key.name}`;
    if (key.meaning.endsWith(repeated)) {
      meaning.textContent = key.meaning.slice(0, -repeated.length);
      button.setAttribute("aria-label", `${key.name} ${key.meaning}`);
    } else {
      meaning.textContent = key.meaning;
    }
    button.append(name, " ", meaning);

    button.addEventListener("pointerdown", (event) => {
      if (event.pointerType === "mouse" && event.button !== 0) return;
      // Keeps the focus, and a phone's keyboard with it, where it was.
      event.preventDefault();
      button.classList.add("pressed");
      this.feed.press(key.code);
    });
    for (const type of ["pointerup", "pointercancel", "pointerleave"])
      button.addEventListener(type, () => button.classList.remove("pressed"));
    // A click that no pointer made, as a screen reader makes it.
    button.addEventListener("click", (event) => {
      if (!event.pointerType && event.detail === 0) this.feed.press(key.code);
    });
    return button;
  }
}
