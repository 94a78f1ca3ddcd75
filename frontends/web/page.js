// The page around the screen: starts the program, passes it keys, taps and clicks, the sound
// button and the touch keys, and says in words what went wrong when the game cannot run.

(function () {
  const canvas = document.getElementById("screen");
  const notice = document.getElementById("notice");
  const soundButton = document.getElementById("sound");
  const keysArea = document.getElementById("keys");
  const keysButton = document.getElementById("keys-toggle");
  const nameInput = document.getElementById("name");
  const kKeysStorageKey = "torvelik.keys";

  function say(text) {
    notice.textContent = text;
    notice.hidden = false;
  }

  if (typeof WebAssembly !== "object") {
    say("Deze browser kan geen WebAssembly uitvoeren; TORVELIK speelt in een recente browser.");
    return;
  }

  const host = new WebHost(canvas, kVgaFontBase64);
  window.torvelikHost = host;
  host.onNotice = say;

  function showSound() {
    soundButton.textContent = host.speaker.on ? "Geluid aan" : "Geluid uit";
    soundButton.setAttribute("aria-pressed", String(host.speaker.on));
  }
  host.onSound = showSound;
  soundButton.addEventListener("click", () => {
    host.speaker.start();
    host.speaker.setOn(!host.speaker.on, true);
    showSound();
    canvas.focus();
  });

  const feed = new KeyFeed(host);
  const touchKeys = new TouchKeys(keysArea, feed);
  const nameEntry = new NameEntry(nameInput, canvas, host.keyboard, feed);
  // Touch screens always show the keys (see index.html); other screens on request.
  const keysShown = () => getComputedStyle(keysArea).display !== "none";
  host.onPromptChange = (prompt) => {
    touchKeys.show(prompt);
    nameEntry.setPrompt(prompt, keysShown());
  };

  function showKeys(on) {
    document.documentElement.classList.toggle("keys-on", on);
    keysButton.setAttribute("aria-pressed", String(on));
  }
  keysButton.addEventListener("click", () => {
    const on = !document.documentElement.classList.contains("keys-on");
    showKeys(on);
    try {
      localStorage.setItem(kKeysStorageKey, on ? "on" : "off");
    } catch {
      // Without storage the choice lasts for this visit.
    }
    canvas.focus();
  });
  try {
    showKeys(localStorage.getItem(kKeysStorageKey) === "on");
  } catch {
    showKeys(false);
  }

  // In the name input the keys that edit text are the input's: it edits its text with them, and
  // NameEntry passes the change on. These go to the game as they are.
  const kFieldKeys = [kControlKeys.Enter, kControlKeys.Escape, kControlKeys.Tab];
  window.addEventListener("keydown", (event) => {
    // The key that ends a composition belongs to the input method.
    if (event.isComposing) return;
    const key = host.keyboard.translate(event);
    if (key === null) return;
    if (event.target === nameInput && !kFieldKeys.includes(key)) return;
    event.preventDefault();
    feed.press(key);
  });
  canvas.addEventListener("pointerdown", () => {
    // A tap on the screen while a name is asked brings up the phone's keyboard.
    if (nameEntry.active && keysShown()) nameInput.focus({ preventScroll: true });
    else canvas.focus();
    host.speaker.start();
    host.takeRestart();
  });
  // A touch counts as a gesture that may start the sound only once the finger is lifted.
  window.addEventListener("pointerup", () => host.speaker.start());
  document.addEventListener("visibilitychange", () => {
    host.setHidden(document.visibilityState === "hidden");
  });
  host.setHidden(document.visibilityState === "hidden");

  // A program file that fails to load or compile ends in an abort or, for a failed download
  // of torvelik.wasm, in a rejected promise that nobody catches.
  let running = false;
  function failed() {
    say(running ? "TORVELIK liep vast; laad de pagina opnieuw om verder te spelen."
                : "TORVELIK kon niet starten: een bestand van het spel ontbreekt of is beschadigd.");
  }
  window.addEventListener("unhandledrejection", failed);
  window.Module = {
    arguments: [location.search],
    onRuntimeInitialized: () => { running = true; },
    onAbort: failed,
  };
  const program = document.createElement("script");
  program.src = "torvelik.js";
  program.onerror = () => say("TORVELIK kon niet laden: torvelik.js ontbreekt op de server.");
  document.body.appendChild(program);

  showSound();
  canvas.focus();
})();
