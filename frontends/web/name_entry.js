// A name typed with a phone's keyboard: a real text input, whose changes reach the game's name
// field as the keys that make the same change there. Phone keyboards compose words, correct them
// and paste whole suggestions, and send few key events, so the input's text is compared with what
// the field was last given: the keys are Backspaces back to where the two differ, then the new
// characters. The field's own rules stay the game's; the input only keeps to them, so that the two
// show the same name: the field's length, and only characters the PC has.

class NameEntry {
  // `screen` takes the focus back when the field is done.
  constructor(input, screen, keyboard, feed) {
    this.input = input;
    this.screen = screen;
    this.keyboard = keyboard;
    this.feed = feed;
    this.active = false;
    this.length = 0;
    // The characters the field has been given, one code point each.
    this.given = [];
    this.composing = false;
    input.addEventListener("beforeinput", (event) => this.filter(event));
    input.addEventListener("input", () => this.follow());
    input.addEventListener("compositionstart", () => { this.composing = true; });
    input.addEventListener("compositionend", () => {
      this.composing = false;
      this.follow();
    });
    // iOS may leave the page moved up after its keyboard has gone.
    input.addEventListener("blur", () => window.scrollTo(0, 0));
  }

  // Follows the prompt: a new field starts empty, as the game's does.
  setPrompt(prompt, focus) {
    if (prompt.textField && !this.active) {
      this.active = true;
      this.length = prompt.textLength;
      this.given = [];
      this.composing = false;
      this.input.value = "";
      this.input.hidden = false;
      if (focus) this.input.focus({ preventScroll: true });
    } else if (!prompt.textField && this.active) {
      this.active = false;
      this.feed.clear();
      if (document.activeElement === this.input) this.screen.focus();
      this.input.hidden = true;
    }
  }

  // Text that the field would not take is not typed into the input at all.
  filter(event) {
    if (event.inputType !== "insertText" && event.inputType !== "insertFromPaste") return;
    const text = event.data ?? event.dataTransfer?.getData("text/plain") ?? "";
    if (![...text].some((ch) => this.keyboard.codeOf(ch) !== null)) event.preventDefault();
  }

  follow() {
    if (!this.active) return;
    const wanted = [...this.input.value].filter((ch) => this.keyboard.codeOf(ch) !== null)
        .slice(0, this.length);
    let same = 0;
    while (same < this.given.length && same < wanted.length && this.given[same] === wanted[same])
      ++same;
    const keys = [];
    const backspace = this.keyboard.codeOfKey("Backspace");
    for (let i = same; i < this.given.length; ++i) keys.push(backspace);
    for (const ch of wanted.slice(same)) keys.push(this.keyboard.codeOf(ch));
    this.given = wanted;
    if (keys.length > 0) this.feed.type(keys);
    // Rewriting the text while a word is being composed would break the composition.
    if (!this.composing && this.input.value !== wanted.join("")) this.input.value = wanted.join("");
  }
}
