// The page around the screen: starts the program, passes it keys and clicks, the sound and
// standing buttons, tells the game to screen readers, and says in words what went wrong when
// the game cannot run.

(function () {
  const canvas = document.getElementById("screen");
  const notice = document.getElementById("notice");
  const soundButton = document.getElementById("sound");
  const standingButton = document.getElementById("standing");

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

  const narration = new LiveRegion(document.getElementById("narration"), () => host.standing);
  host.onNarrate = (text) => narration.tell(text);
  host.onWaitForKey = () => narration.waitsForPlayer();

  // A click with the mouse hands the keys back to the game; Enter or Space on a button leaves
  // the focus where the keyboard put it.
  function backToScreen(event) {
    if (event.detail > 0) canvas.focus();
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

  // Keys typed on the page's own controls are theirs.
  function forTheGame(target) {
    return target === canvas || target === document.body || target === document.documentElement;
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
  canvas.addEventListener("pointerdown", () => {
    canvas.focus();
    host.speaker.start();
    host.takeRestart();
  });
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
