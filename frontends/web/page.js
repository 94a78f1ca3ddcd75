// The page around the screen: starts the program, passes it keys and clicks, the sound and
// standing buttons, tells the game to screen readers, keeps a copy of the site for playing
// offline, and says in words what went wrong when the game cannot run.

(function () {
  const canvas = document.getElementById("screen");
  const view = document.getElementById("view");
  const screenBox = document.getElementById("screen-box");
  const outline = document.getElementById("outline");
  const notice = document.getElementById("notice");
  const soundButton = document.getElementById("sound");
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

  const keysHint = document.getElementById("keys");
  const restartHint = document.getElementById("restart");
  host.onEnded = (ended) => {
    restartHint.hidden = !ended;
    keysHint.hidden = ended;
  };

  // Keys typed on the page's own controls are theirs.
  function forTheGame(target) {
    return target === view || target === document.body || target === document.documentElement;
  }

  window.addEventListener("keydown", (event) => {
    if (!forTheGame(event.target)) return;
    const key = host.keyboard.translate(event);
    if (key === null) return;
    event.preventDefault();
    narration.silence();
    host.speaker.start();
    if (!host.takeRestart()) host.keyboard.push(key);
  });
  screenBox.addEventListener("pointerdown", () => {
    view.focus();
    host.speaker.start();
    host.takeRestart();
  });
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
    locateFile: (path, prefix) => prefix + path + version,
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
