#include "screen/terminal/screen_painter.h"

#include <ncurses.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "screen/terminal/glyph_map.h"

namespace {

// PC colours of the part of a larger window that lies outside the page: black.
constexpr short kOutsideForeground = COLOR_WHITE;
constexpr short kOutsideBackground = COLOR_BLACK;

// The letters of the line-drawing set that the terminal has: the first of each pair in its
// acsc. Curses shows the others as ASCII of its own choosing.
std::string TerminalLineDrawing() {
  const char* pairs = tigetstr("acsc");
  if (pairs == nullptr || pairs == reinterpret_cast<char*>(-1)) return {};
  std::string letters;
  for (const std::string_view all(pairs); letters.size() * 2 + 1 < all.size();)
    letters += all[letters.size() * 2];
  return letters;
}

}  // namespace

ScreenPainter::ScreenPainter(Palette palette, bool utf8, bool defaultColors)
    : palette_(palette),
      utf8_(utf8),
      defaultColors_(defaultColors),
      lineDrawing_(TerminalLineDrawing()) {
  pairs_.fill(-1);
}

bool ScreenPainter::Fits() const {
  return LINES >= kRows && COLS >= kColumns;
}

int ScreenPainter::PairOf(short foreground, short background) {
  if (palette_ == Palette::Monochrome) return 0;
  // Black backgrounds and light grey on black in the terminal's own colours: most of the screen
  // then needs no colours at all, and a frame no colour reset at its end.
  if (defaultColors_) {
    if (background == COLOR_BLACK) background = -1;
    if (foreground == COLOR_WHITE && background == -1) return 0;
  }
  // curses searches its pairs on every call; a blink frame asks for the same few again and again.
  short& known = pairs_[(foreground + 1) * kPairColors + background + 1];
  if (known < 0) {
    const int pair = alloc_pair(foreground, background);
    known = static_cast<short>(pair < 0 ? 0 : pair);
  }
  return known;
}

void ScreenPainter::Show(const ScreenCells& cells, const CursorState& cursor) {
  cursor_ = cursor;
  const bool drawAll = fresh_ || !Fits();
  blinking_.clear();
  for (int i = 0; i < kCellCount; ++i) {
    if ((cells[i].attr & kBlinkBit) != 0) blinking_.push_back(i);
    if (cells[i] == cells_[i]) continue;
    cells_[i] = cells[i];
    if (!drawAll) DrawCell(i);
  }
  if (drawAll) {
    DrawAll();
  } else {
    Finish();
  }
}

void ScreenPainter::SetBlinkHidden(bool hidden) {
  if (hidden == blinkHidden_) return;
  blinkHidden_ = hidden;
  // Nothing to blink, or nothing shown: the next whole drawing takes the new phase.
  if (blinking_.empty() || fresh_ || !Fits()) return;
  for (const int i : blinking_) DrawCell(i);
  Finish();
}

void ScreenPainter::Repaint() {
  fresh_ = true;
  cursorShown_ = !cursor_.visible;
  clearok(curscr, TRUE);
  DrawAll();
}

void ScreenPainter::DrawAll() {
  if (!Fits()) {
    ShowTooSmall();
    return;
  }
  bkgdset(static_cast<chtype>(' ') | COLOR_PAIR(PairOf(kOutsideForeground, kOutsideBackground)));
  erase();
  for (int i = 0; i < kCellCount; ++i) DrawCell(i);
  fresh_ = false;
  Finish();
}

void ScreenPainter::Finish() {
  // The terminal's cursor is hidden unless the program shows its own.
  if (cursor_.visible) {
    leaveok(stdscr, FALSE);
    move(cursor_.row - 1, cursor_.column - 1);
  } else {
    leaveok(stdscr, TRUE);
  }
  if (cursor_.visible != cursorShown_) {
    curs_set(cursor_.visible ? 1 : 0);
    cursorShown_ = cursor_.visible;
  }
  refresh();
}

void ScreenPainter::DrawCell(int index) {
  const Cell cell = cells_[index];
  const CellLook look = LookOf(cell.attr, blinkHidden_, palette_);
  attr_t attrs = A_NORMAL;
  if (look.bold) attrs |= A_BOLD;
  if (look.reverse) attrs |= A_REVERSE;
  if (look.underline) attrs |= A_UNDERLINE;
  const auto pair = static_cast<short>(PairOf(look.foreground, look.background));
  const int row = index / kColumns;
  const int column = index % kColumns;

  const Glyph glyph = look.blank ? Glyph{} : GlyphOf(cell.ch, utf8_, lineDrawing_);
  // A solid block, underlined, shows no line.
  if (glyph.kind == Glyph::Kind::Solid) attrs = (attrs ^ A_REVERSE) & ~A_UNDERLINE;
  if (glyph.kind == Glyph::Kind::LineDrawing) {
    const chtype line = NCURSES_ACS(static_cast<unsigned char>(glyph.ch));
    mvaddch(row, column, line | attrs | COLOR_PAIR(pair));
    return;
  }
  const wchar_t text[2] = {static_cast<wchar_t>(glyph.ch), L'\0'};
  cchar_t out;
  setcchar(&out, text, attrs, pair, nullptr);
  mvadd_wch(row, column, &out);
}

void ScreenPainter::ShowTooSmall() {
  fresh_ = true;
  bkgdset(' ');
  erase();
  // In Dutch like the game, and in English for a player who reads no Dutch.
  char dutch[64];
  char english[64];
  std::snprintf(dutch, sizeof dutch, "Maak het minstens %d x %d groot (nu %d x %d).", kColumns,
                kRows, COLS, LINES);
  std::snprintf(english, sizeof english, "Make it at least %d x %d (now %d x %d).", kColumns, kRows,
                COLS, LINES);
  const std::string lines[] = {
      "Het venster is te klein.", dutch,   "Het spel wacht zolang en negeert toetsen.",  "",
      "The window is too small.", english, "The game waits until then and ignores keys."};
  for (int row = 0; row < std::ssize(lines) && row < LINES; ++row)
    mvaddnstr(row, 0, lines[row].c_str(), COLS);
  // Whatever the painter last knew: after a repaint the terminal's cursor may be showing.
  leaveok(stdscr, TRUE);
  curs_set(0);
  cursorShown_ = false;
  refresh();
}
