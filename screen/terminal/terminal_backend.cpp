#include "screen/terminal/terminal_backend.h"

#include <ncurses.h>
#include <poll.h>
#include <unistd.h>

#include <clocale>
#include <ctime>

#include "screen/console.h"
#include "screen/cp437.h"

namespace {

// PC colour numbers run blue-green-red; curses' run red-green-blue.
constexpr short kCursesColor[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                   COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// The PC blinks at about 0.23 s on, 0.23 s off.
constexpr auto kBlinkHalfPeriod = std::chrono::milliseconds(230);

short PairNumber(int foreground, int background) {
  return static_cast<short>(1 + foreground * 8 + background);
}

SubTicks SubTicksSinceMidnight() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const double seconds = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec;
  return static_cast<SubTicks>(seconds * kTicksPerSecond) * kSubTicksPerTick;
}

}  // namespace

void TerminalBackend::Open() {
  std::setlocale(LC_ALL, "");
  initscr();
  raw();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  nodelay(stdscr, TRUE);
  set_escdelay(25);
  curs_set(0);
  if (has_colors()) {
    start_color();
    colors16_ = COLORS >= 16;
    for (int fg = 0; fg < 16; ++fg) {
      for (int bg = 0; bg < 8; ++bg) {
        const short cursesFg =
            static_cast<short>(kCursesColor[fg & 7] + (colors16_ && fg >= 8 ? 8 : 0));
        init_pair(PairNumber(fg, bg), cursesFg, kCursesColor[bg]);
      }
    }
  }
  startTime_ = Clock::now();
  startSubTicks_ = SubTicksSinceMidnight();
  shown_.fill(Cell{0, 0});
  open_ = true;
}

void TerminalBackend::Close() {
  if (!open_) return;
  open_ = false;
  curs_set(1);
  endwin();
}

bool TerminalBackend::HasColor() const {
  return !monochrome_ && has_colors();
}

SubTicks TerminalBackend::Now() {
  const std::chrono::duration<double> elapsed = Clock::now() - startTime_;
  return startSubTicks_ +
         static_cast<SubTicks>(elapsed.count() * kTicksPerSecond * kSubTicksPerTick);
}

void TerminalBackend::WaitForInput(int milliseconds) {
  pollfd fd{STDIN_FILENO, POLLIN, 0};
  poll(&fd, 1, milliseconds);
}

void TerminalBackend::WaitUntil(SubTicks when) {
  for (SubTicks now = Now(); now < when; now = Now()) {
    UpdateBlink();
    const double ms = static_cast<double>(when - now) / kSubTicksPerTick / kTicksPerSecond * 1000;
    const timespec pause{0, static_cast<long>(std::min(ms + 1, 50.0) * 1e6)};
    nanosleep(&pause, nullptr);
  }
  UpdateBlink();
}

void TerminalBackend::Idle() {
  UpdateBlink();
  WaitForInput(20);
}

std::optional<Key> TerminalBackend::NextKey() {
  wint_t ch = 0;
  const int kind = get_wch(&ch);
  if (kind == ERR) return std::nullopt;
  if (kind == KEY_CODE_YES) {
    switch (ch) {
      case KEY_UP:
        return Key::Extended(kUp);
      case KEY_DOWN:
        return Key::Extended(kDown);
      case KEY_LEFT:
        return Key::Extended(kLeft);
      case KEY_RIGHT:
        return Key::Extended(kRight);
      case KEY_HOME:
        return Key::Extended(kHome);
      case KEY_END:
        return Key::Extended(kEnd);
      case KEY_PPAGE:
        return Key::Extended(kPgUp);
      case KEY_NPAGE:
        return Key::Extended(kPgDn);
      case KEY_IC:
        return Key::Extended(kInsert);
      case KEY_DC:
        return Key::Extended(kDelete);
      case KEY_BACKSPACE:
        return Key::Char(kBackspace);
      case KEY_ENTER:
        return Key::Char(kEnter);
      default:
        if (ch >= KEY_F(1) && ch <= KEY_F(10))
          return Key::Extended(static_cast<std::uint8_t>(kF1 + (ch - KEY_F(1))));
        return Key::Extended(0);
    }
  }
  if (ch == 127) return Key::Char(kBackspace);
  if (ch == '\n') return Key::Char(kEnter);
  if (ch < 32) return Key::Char(static_cast<std::uint8_t>(ch));
  if (auto code = UnicodeToCp437(static_cast<char32_t>(ch))) return Key::Char(*code);
  return std::nullopt;
}

void TerminalBackend::Present(const ScreenCells& cells, const CursorState& cursor) {
  cells_ = cells;
  cursor_ = cursor;
  Draw(false);
}

void TerminalBackend::UpdateBlink() {
  const auto elapsed = Clock::now() - startTime_;
  const bool visible = (elapsed / kBlinkHalfPeriod) % 2 == 0;
  if (visible == blinkVisible_) return;
  blinkVisible_ = visible;
  Draw(true);
}

void TerminalBackend::Draw(bool blinkChanged) {
  for (int i = 0; i < kCellCount; ++i) {
    const Cell cell = cells_[i];
    const bool blinking = (cell.attr & kBlinkBit) != 0;
    if (cell == shown_[i] && !(blinkChanged && blinking)) continue;
    shown_[i] = cell;
    int fg = cell.attr & 0x0F;
    const int bg = (cell.attr >> 4) & 0x07;
    if (blinking && !blinkVisible_) fg = bg;
    attr_t attrs = A_NORMAL;
    short pair = 0;
    if (HasColor()) {
      pair = PairNumber(fg, bg);
      if (fg >= 8 && !colors16_) attrs |= A_BOLD;
    } else {
      if (bg != 0) attrs |= A_REVERSE;
      if (fg >= 8) attrs |= A_BOLD;
    }
    const wchar_t text[2] = {cell.ch == 0 ? L' ' : static_cast<wchar_t>(Cp437ToUnicode(cell.ch)),
                             0};
    cchar_t out;
    setcchar(&out, text, attrs, pair, nullptr);
    mvadd_wch(i / kColumns, i % kColumns, &out);
  }
  if (cursor_.visible) {
    move(cursor_.row - 1, cursor_.column - 1);
    curs_set(1);
  } else {
    curs_set(0);
  }
  refresh();
}
