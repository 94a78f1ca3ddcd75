// The page around the screen: starts the program, passes it keys, taps and clicks, the sound,
// standing and touch keys, tells the game to screen readers, keeps a copy of the site for playing
// offline, and says in words what went wrong when the game cannot run.

(function () {
  const canvas = document.getElementById("screen");
  const view = document.getElementById("view");
  const screenBox = document.getElementById("screen-box");
  const outline = document.getElementById("outline");
  const notice = document.getElementById("notice");
  const soundButton = document.getElementById("sound");
  const keysArea = document.getElementById("keys");
  const keysButton = document.getElementById("keys-toggle");
  const nameInput = document.getElementById("name");
  const kKeysStorageKey = "torvelik.keys";
  const standingButton = document.getElementById("standing");
  // "?v=" and the build's version, as index.html asked for this script; the program's files are
  // asked for with the same, so that they come from the same build.
  const version = new URL(document.currentScript.src).search;

  function say(text) {
    notice.textContent = text;
    notice.hidden = false;
    outline.textContent = "";
  }

  // A page opened as a file may not fetch the program's files, whatever the browser.
  if (location.protocol === "file:") {
    say("TORVELIK speelt niet als bestand (file://): de browser laadt het programma dan niet. " +
        "Zet de map op een webserver, bijvoorbeeld met make serve-web, en open het adres dat die noemt.");
    return;
  }
  if (typeof WebAssembly !== "object") {
    say("Deze browser kan geen WebAssembly uitvoeren; TORVELIK speelt in een recente browser.");
    return;
  }
  // The smallest module there is: only a Content-Security-Policy without 'wasm-unsafe-eval'
  // refuses it, some browsers as it is compiled, others as it is instantiated.
  try {
    new WebAssembly.Instance(new WebAssembly.Module(Uint8Array.of(0x00, 0x61, 0x73, 0x6d, 0x01, 0x00, 0x00, 0x00)));
  } catch {
    say("TORVELIK kan hier niet starten: de Content-Security-Policy van deze site verbiedt " +
        "WebAssembly. De beheerder van de site kan het toestaan met 'wasm-unsafe-eval' in script-src.");
    return;
  }

  const host = new WebHost(canvas, kVgaFontBase64);
  window.torvelikHost = host;
  host.onNotice = say;

  const sharpView = new SharpView(view, host.screen);
  let drawn = false;
  host.screen.onDraw = (areas) => {
    sharpView.draw(areas);
    if (drawn) return;
    drawn = true;
    outline.hidden = true;
    (window.requestIdleCallback ?? setTimeout)(keepOffline);
  };

  const narration = new LiveRegion(document.getElementById("narration"), () => host.standing);
  host.onNarrate = (text) => narration.tell(text);
  host.onWaitForKey = () => narration.waitsForPlayer();

  // A click with the mouse hands the keys back to the game; Enter or Space on a button leaves
  // the focus where the keyboard put it.
  function backToScreen(event) {
    if (event.detail > 0) view.focus();
  }

  function showSound() {
    soundButton.setAttribute("aria-pressed", String(host.speaker.on));
  }
  host.onSound = showSound;
  soundButton.addEventListener("click", (event) => {
    host.speaker.start();
    host.speaker.setOn(!host.speaker.on, true);
    showSound();
    backToScreen(event);
  });
  standingButton.addEventListener("click", (event) => {
    narration.tellStanding();
    backToScreen(event);
  });

  const keysHint = document.getElementById("hint");
  const restartHint = document.getElementById("restart");
  host.onEnded = (ended) => {
    restartHint.hidden = !ended;
    keysHint.hidden = ended;
  };

  const feed = new KeyFeed(host);
  feed.onPress = () => narration.silence();
  const touchKeys = new TouchKeys(keysArea, host.keyboard, feed);
  const nameEntry = new NameEntry(nameInput, view, host.keyboard, feed);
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
  keysButton.addEventListener("click", (event) => {
    const on = !document.documentElement.classList.contains("keys-on");
    showKeys(on);
    try {
      localStorage.setItem(kKeysStorageKey, on ? "on" : "off");
    } catch {
      // Without storage the choice lasts for this visit.
    }
    backToScreen(event);
  });
  try {
    showKeys(localStorage.getItem(kKeysStorageKey) === "on");
  } catch {
    showKeys(false);
  }

  // In the name input the keys that edit text are the input's: it edits its text with them, and
  // NameEntry passes the change on. These go to the game as they are.
  const kFieldKeys = ["Enter", "Escape"];
  // Keys typed on the page's other controls are theirs.
  function forTheGame(target) {
    return target === view || target === document.body || target === document.documentElement;
  }

  window.addEventListener("keydown", (event) => {
    // The key that ends a composition belongs to the input method.
    if (event.isComposing) return;
    if (event.target !== nameInput && !forTheGame(event.target)) return;
    const key = host.keyboard.translate(event);
    if (key === null) return;
    if (event.target === nameInput && !kFieldKeys.includes(event.key)) return;
    event.preventDefault();
    feed.press(key);
  });
  screenBox.addEventListener("pointerdown", () => {
    // A tap on the screen while a name is asked brings up the phone's keyboard.
    if (nameEntry.active && keysShown()) nameInput.focus({ preventScroll: true });
    else view.focus();
    host.speaker.start();
    host.takeRestart();
  });
  // A touch counts as a gesture that may start the sound only once the finger is lifted.
  window.addEventListener("pointerup", () => host.speaker.start());
  document.addEventListener("visibilitychange", () => {
    host.setHidden(document.visibilityState === "hidden");
  });
  host.setHidden(document.visibilityState === "hidden");

  // Once the game plays, the service worker keeps a copy of this build for playing offline;
  // registered only then, when the page has a moment, so that its downloads do not slow the
  // first start.
  function keepOffline() {
    if (!("serviceWorker" in navigator)) return;
    navigator.serviceWorker.register("sw.js").catch(() => {
      // Without it the game plays as before, only not offline.
    });
  }

  // A program file that fails to load or compile ends here: torvelik.wasm's download or
  // compilation below, the runtime's abort, or a rejected promise that nobody catches.
  let running = false;
  function failed() {
    say(running ? "TORVELIK liep vast; laad de pagina opnieuw om verder te spelen."
                : "TORVELIK kon niet starten: een bestand van het spel ontbreekt of is beschadigd.");
  }
  window.addEventListener("unhandledrejection", failed);
  // The program from the download that index.html began (or begins now, where a policy kept
  // its script from running), compiled as it arrives; a host that sends it under another type
  // than application/wasm only keeps it from compiling early.
  function instantiateWasm(imports, receive) {
    const download = window.torvelikWasm ?? fetch(`torvelik.wasm${version}`, { credentials: "same-origin" });
    download.then((response) => {
      if (!response.ok) throw new Error(`torvelik.wasm: ${response.status}`);
      const copy = response.clone();
      return WebAssembly.instantiateStreaming(response, imports)
        .catch(() => copy.arrayBuffer().then((bytes) => WebAssembly.instantiate(bytes, imports)));
    }).then((result) => receive(result.instance, result.module), failed);
    return {};
  }
  window.Module = {
    arguments: [location.search],
    instantiateWasm,
    onRuntimeInitialized: () => { running = true; },
    onAbort: failed,
  };
  const program = document.createElement("script");
  program.src = `torvelik.js${version}`;
  program.onerror = () => say("TORVELIK kon niet laden: torvelik.js ontbreekt op de server.");
  document.body.appendChild(program);

  showSound();
  // The screen takes the keys from the start; its ring shows once the keyboard brings the focus
  // back to it.
  view.focus({ focusVisible: false });
})();
