#include "screen/terminal/terminal_backend.h"

#include <langinfo.h>
#include <ncurses.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <term.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "screen/pc_timer.h"
#include "screen/terminal/messages.h"

namespace {

// A terminfo string, or empty when the terminal has none.
std::string Capability(const char* name) {
  char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
  return value;
}

// Without the delays ("$<5>") that curses would otherwise turn into padding.
std::string WithoutPadding(std::string text) {
  for (auto at = text.find("$<"); at != std::string::npos; at = text.find("$<")) {
    const auto end = text.find('>', at);
    if (end == std::string::npos) break;
    text.erase(at, end - at + 1);
  }
  return text;
}

void WriteOut(const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

// Mouse reporting in all its forms off, in case an earlier program left it on (before the game
// or while it was stopped): the game takes no mouse input, and reports would only arrive as
// bytes to discard.
void SwitchOffMouseReporting() {
  if (Capability("kmous").empty() && Capability("XM").empty()) return;
  WriteOut("\x1b[?1000l\x1b[?1002l\x1b[?1003l\x1b[?1005l\x1b[?1006l\x1b[?1015l");
}

// Terminals that take xterm's window operations (titles kept on a stack, size requests).
bool XtermLike() {
  return tigetflag("XT") > 0;
}

std::optional<TextSize> WindowSize() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0)
    return std::nullopt;
  return TextSize{size.ws_row, size.ws_col};
}

// curses sends each cursor move of a refresh in a write of its own until its screen has come
// back once from endwin. Going out and back in before anything is drawn makes every later frame
// one write; the terminal leaves its blank alternate screen only for that instant.
void SendFramesWhole() {
  endwin();
  doupdate();
}

bool Utf8Locale() {
  const char* codeset = nl_langinfo(CODESET);
  return codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
}

}  // namespace

TerminalBackend::TerminalBackend(Settings settings)
    : settings_(settings), sound_(settings.audioDevice, settings.speed) {}

TerminalBackend::~TerminalBackend() {
  Close();
}

std::optional<std::string> TerminalBackend::CheckTerminal() {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO))
    return _("standard input and output must be a terminal");
  const char* name = std::getenv("TERM");
  if (name == nullptr || name[0] == '\0') return _("TERM is not set");
  int status = 0;
  if (setupterm(name, STDOUT_FILENO, &status) != OK)
    return Formatted(_("terminal '%s' is unknown"), Echoed(name).c_str());
  const bool addressable = !Capability("cup").empty() && !Capability("clear").empty();
  del_curterm(cur_term);
  if (!addressable)
    return Formatted(_("terminal '%s' cannot place the cursor"), Echoed(name).c_str());
  return std::nullopt;
}

void TerminalBackend::Open() {
  if (open_) return;
  // The character set only: numbers keep their C form whatever the user's country.
  std::setlocale(LC_CTYPE, "");
  // Before curses starts, so that it leaves these signals to the program.
  signal_watch::Install(STDIN_FILENO);
  errors_.Begin();
  // The window's size comes from the terminal alone: LINES and COLUMNS left in the environment
  // (by a shell, or set by hand) would make curses draw for a window of another size.
  use_env(FALSE);
  use_tioctl(TRUE);
  SCREEN* screen = newterm(nullptr, stdout, stdin);
  if (screen == nullptr) {
    errors_.Release();
    signal_watch::Uninstall();
    throw std::runtime_error(_("cannot drive the terminal"));
  }
  screen_ = screen;
  open_ = true;
  signal_watch::SetCollectedErrors(errors_.CollectedFd(), errors_.OriginalFd());

  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  // Keys waiting never cut a frame short: they are read between frames.
  typeahead(-1);
  SendFramesWhole();
  // Keypad transmit mode, in which the keys send what the terminal description says; after
  // the endwin above, which leaves it. The program reads and decodes the bytes itself; curses
  // never reads input.
  keypad(stdscr, TRUE);
  const bool utf8 = Utf8Locale();
  input_.emplace(STDIN_FILENO, TerminalKeySettings(utf8));
  SwitchOffMouseReporting();

  Palette palette = Palette::Monochrome;
  color_ = !settings_.monochrome && has_colors();
  bool defaultColors = false;
  if (color_) {
    start_color();
    defaultColors = DarkDefaultColors(std::getenv("COLORFGBG")) && use_default_colors() == OK;
    palette = COLORS >= 16 ? Palette::Colors16 : Palette::Colors8;
  }
  painter_ = std::make_unique<ScreenPainter>(palette, utf8, defaultColors);
  window_ = XtermWindow(XtermLike());
  WriteOut(window_.SetTitle());
  // Most terminals open at 80x24: the page needs a row more.
  WriteOut(window_.RequestRoom(WindowSize(), TextSize{kRows, kColumns}));
  signal_watch::SetCrashRestore(CrashRestoreBytes());

  const auto now = Awake();
  clock_.emplace(now, SubTicksSinceMidnight(), settings_.speed);
  blinkStart_ = now;
  // A signal's note must reach the pipe before the main loop goes on (see Suspend).
  signal_watch::StartThreadsWithoutSignals([&] { sound_.Start(*clock_); });
  FollowSize();
}

void TerminalBackend::Close() {
  if (!open_) return;
  open_ = false;
  sound_.Stop();
  // Ended while suspended, the terminal is the shell's already.
  if (!isendwin()) {
    curs_set(1);
    endwin();
  }
  WriteOut(window_.RestoreTitle());
  WriteOut(window_.GiveBackSize(WindowSize()));
  delscreen(static_cast<SCREEN*>(screen_));
  screen_ = nullptr;
  signal_watch::Uninstall();
  errors_.Release();
  if (const auto trouble = sound_.Trouble())
    std::fprintf(stderr,
                 _("torvelik: no sound from '%s' (%s); the game was played without sound.\n"),
                 Echoed(*settings_.audioDevice).c_str(), Printable(*trouble).c_str());
}

bool TerminalBackend::HasColor() const {
  return color_;
}

SubTicks TerminalBackend::Now() {
  return clock_ ? clock_->Position() : 0;
}

void TerminalBackend::WaitUntil(SubTicks when) {
  Wait(when);
}

void TerminalBackend::Idle() {
  if (keys_.empty()) Wait(std::nullopt);
}

std::optional<Key> TerminalBackend::NextKey() {
  if (!open_) return std::nullopt;
  while (const int signal = signal_watch::TakeSignal()) HandleSignal(signal);
  ReadInput();
  // A window too small to play in stops the game, key reading included.
  if (!painter_->Fits()) Wait(Now());
  if (keys_.empty()) return std::nullopt;
  const Key key = keys_.front();
  keys_.pop_front();
  return key;
}

void TerminalBackend::Present(const ScreenCells& cells, const CursorState& cursor) {
  if (!open_) return;
  UpdateBlink(Awake());
  painter_->Show(cells, cursor);
}

void TerminalBackend::SoundTone(const Tone& queued) {
  sound_.Play(queued);
}

void TerminalBackend::FinishTones() {
  sound_.Finish();
}

void TerminalBackend::Wait(std::optional<SubTicks> until) {
  if (!open_) return;
  // Read only what the last wait found waiting: a blink frame then costs no reads, and the
  // decoder still gets the time, for a lone Escape that may now be due.
  bool signalsWaiting = true;
  bool inputWaiting = true;
  while (true) {
    if (signalsWaiting)
      while (const int signal = signal_watch::TakeSignal()) HandleSignal(signal);
    if (inputWaiting) {
      ReadInput();
    } else {
      TakeEvents(Awake());
    }
    const auto now = Awake();
    UpdateBlink(now);
    const bool playing = painter_->Fits();
    if (playing && !until && !keys_.empty()) {
      clock_->WaitedForKey(now);
      return;
    }
    if (playing && until && clock_->Now(now) >= *until) {
      clock_->WaitedUntil(*until);
      return;
    }

    std::optional<Monotonic::time_point> wake = NextBlinkChange(now);
    if (playing && until) {
      const auto deadline = clock_->TimeOf(*until);
      if (!wake || deadline < *wake) wake = deadline;
    }
    if (const auto escape = input_->Deadline(); escape && (!wake || *escape < *wake)) wake = escape;
    timespec left{};
    if (wake) left = TimeLeft(now, *wake);
    pollfd watched[2] = {{STDIN_FILENO, POLLIN, 0}, {signal_watch::WakeFd(), POLLIN, 0}};
    // A hang-up shows as input, which ReadInput finds gone; an interrupted wait looks at both.
    stops_.Sleeps(wake);
    const bool interrupted = ppoll(watched, 2, wake ? &left : nullptr, nullptr) < 0;
    inputWaiting = interrupted || watched[0].revents != 0;
    signalsWaiting = interrupted || watched[1].revents != 0;
  }
}

void TerminalBackend::ReadInput() {
  const auto now = Awake();
  // The terminal went away without a hangup signal reaching the program (nohup, say).
  if (!input_->ReadAvailable(now)) throw TerminalSignal{SIGHUP};
  TakeEvents(now);
}

void TerminalBackend::TakeEvents(Monotonic::time_point now) {
  while (true) {
    const InputEvent event = input_->Next(now);
    switch (event.kind) {
      case InputEvent::Kind::Nothing:
        return;
      case InputEvent::Kind::Key:
        // A full buffer loses the key at once, so a flood of input costs only its reading. A
        // window too small to show the game loses it too: a key typed blind must not steer the
        // game once it shows again.
        if (keys_.size() < kKeyBufferSize && painter_->Fits()) keys_.push_back(event.key);
        break;
      case InputEvent::Kind::Interrupt:
        // The game alone: a parent that waits for it (make, a shell script) sees it end by
        // Ctrl-C and stops as well, without racing the game's end with a signal of its own.
        throw TerminalSignal{SIGINT};
      case InputEvent::Kind::Suspend:
        Suspend(signal_watch::Target::ProcessGroup);
        break;
    }
  }
}

void TerminalBackend::HandleSignal(int signal) {
  switch (signal) {
    case SIGWINCH:
      Resize();
      break;
    case SIGTSTP:
      Suspend(signal_watch::Target::Program);
      break;
    case SIGCONT:
      Continued();
      break;
    default:
      throw TerminalSignal{signal};
  }
}

// Someone else stopped the program (SIGSTOP) and it goes on: the game's time stands still across
// the stop, as across Ctrl-Z, and the terminal may have been changed meanwhile.
void TerminalBackend::Continued() {
  const auto now = Monotonic::now();
  if (const auto since = stops_.StoppedSince(now); since && !clock_->Held()) {
    HoldTime(true, *since);
    HoldTime(false, now);
  }
  stops_.Ran(now);
  TakeTerminalBack();
  painter_->Repaint();
}

void TerminalBackend::Resize() {
  if (const auto size = WindowSize()) resizeterm(size->height, size->width);
  FollowSize();
  painter_->Repaint();
}

// The game's time stands still while the window is too small to show it.
void TerminalBackend::FollowSize() {
  const auto now = Awake();
  const bool fits = painter_->Fits();
  if (fits == !clock_->Held()) return;
  HoldTime(!fits, now);
}

// The game's clock and its sound stand still, or go on.
void TerminalBackend::HoldTime(bool held, Monotonic::time_point at) {
  if (held) {
    clock_->Hold(at);
  } else {
    clock_->Release(at);
  }
  sound_.Hold(held, at);
}

// After a stop: the program's terminal modes again, and mouse reporting off, in case a program
// run meanwhile left it on.
void TerminalBackend::TakeTerminalBack() {
  reset_prog_mode();
  SwitchOffMouseReporting();
}

void TerminalBackend::Suspend(signal_watch::Target target) {
  HoldTime(true, Awake());
  curs_set(1);
  endwin();
  WriteOut(window_.RestoreTitle());
  signal_watch::RaiseDefault(SIGTSTP, target);
  // Continued only to be ended (the shell's "kill %1" sends SIGCONT after the signal): the
  // game ends without taking the terminal back, which in the background would stop it again.
  while (const int signal = signal_watch::TakeSignal())
    if (signal != SIGCONT && signal != SIGWINCH && signal != SIGTSTP) throw TerminalSignal{signal};
  WriteOut(window_.SetTitle());
  TakeTerminalBack();
  HoldTime(false, Awake());
  Resize();
}

TerminalBackend::Monotonic::time_point TerminalBackend::Awake() {
  const auto now = Monotonic::now();
  stops_.Ran(now);
  return now;
}

void TerminalBackend::UpdateBlink(Monotonic::time_point now) {
  painter_->SetBlinkHidden((now - blinkStart_) / kBlinkHalfPeriod % 2 == 1);
}

std::optional<TerminalBackend::Monotonic::time_point> TerminalBackend::NextBlinkChange(
    Monotonic::time_point now) const {
  if (!painter_->HasBlinkingCells() || !painter_->Fits()) return std::nullopt;
  const auto periods = (now - blinkStart_) / kBlinkHalfPeriod + 1;
  // Rounded up, so that the blink has turned when the wait ends.
  return blinkStart_ + std::chrono::ceil<Monotonic::duration>(periods * kBlinkHalfPeriod);
}

// What endwin would send, for a crash, when curses can no longer be called.
std::string TerminalBackend::CrashRestoreBytes() const {
  std::string bytes;
  for (const char* name : {"sgr0", "op", "cnorm", "rmkx", "rmcup"}) bytes += Capability(name);
  return WithoutPadding(bytes) + window_.CrashRestoreBytes() + "\r\n";
}
