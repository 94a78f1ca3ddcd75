#include "screen/terminal/screen_painter.h"

#include <gtest/gtest.h>

#include <string>

#include "screen/cp437.h"
#include "tests/terminal/pty_terminal.h"

namespace {

ScreenCells Page(std::uint8_t attribute) {
  ScreenCells cells;
  for (int i = 0; i < kCellCount; ++i)
    cells[i] = Cell{static_cast<std::uint8_t>('A' + i % 26), attribute};
  return cells;
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

class ScreenPainterTest : public ::testing::Test {
 protected:
  PtyTerminal pty_{"xterm-256color"};
  void SetUp() override {
    ASSERT_TRUE(pty_.Ready());
    start_color();
  }
};

// curses sends only what changed: a whole page once, then one cell as a handful of bytes.
TEST_F(ScreenPainterTest, OnlyChangedCellsAreSent) {
  ScreenPainter painter(Palette::Colors16, true);
  ScreenCells cells = Page(0x4F);
  painter.Show(cells, {});
  const std::string first = pty_.TakeOutput();
  EXPECT_GE(first.size(), static_cast<std::size_t>(kCellCount));

  cells[CellIndex(12, 40)].ch = 0xB0;
  painter.Show(cells, {});
  const std::string change = pty_.TakeOutput();
  EXPECT_TRUE(Contains(change, "\u2591")) << change;
  EXPECT_LT(change.size(), 64u) << change;

  painter.Show(cells, {});
  EXPECT_EQ(pty_.TakeOutput(), "");
}

TEST_F(ScreenPainterTest, BlinkRedrawsOnlyBlinkingCells) {
  ScreenPainter painter(Palette::Colors16, true);
  ScreenCells cells = Page(0x07);
  painter.Show(cells, {});
  EXPECT_FALSE(painter.HasBlinkingCells());
  pty_.TakeOutput();
  painter.SetBlinkHidden(true);
  EXPECT_EQ(pty_.TakeOutput(), "");  // nothing blinks: nothing to send

  cells[CellIndex(22, 8)] = Cell{'*', 0x8F};
  painter.SetBlinkHidden(false);
  painter.Show(cells, {});
  EXPECT_TRUE(painter.HasBlinkingCells());
  pty_.TakeOutput();
  painter.SetBlinkHidden(true);
  const std::string hidden = pty_.TakeOutput();
  EXPECT_FALSE(Contains(hidden, "*"));
  EXPECT_LT(hidden.size(), 64u) << hidden;
  painter.SetBlinkHidden(false);
  EXPECT_TRUE(Contains(pty_.TakeOutput(), "*"));
}

TEST_F(ScreenPainterTest, CursorShowsOnlyWhenAskedForAndWhereAsked) {
  ScreenPainter painter(Palette::Colors16, true);
  const ScreenCells cells = Page(0x07);
  painter.Show(cells, CursorState{10, 20, true});
  EXPECT_EQ(getcury(curscr), 9);
  EXPECT_EQ(getcurx(curscr), 19);
  EXPECT_EQ(curs_set(1), 1);  // it was visible

  painter.Show(cells, CursorState{10, 20, false});
  EXPECT_EQ(curs_set(0), 0);  // it was hidden
}

TEST_F(ScreenPainterTest, SmallWindowShowsTheRequestAndGrowingRedrawsAll) {
  ScreenPainter painter(Palette::Colors16, true);
  const ScreenCells cells = Page(0x1E);
  painter.Show(cells, {});
  pty_.TakeOutput();

  pty_.Resize(20, 70);
  EXPECT_FALSE(painter.Fits());
  painter.Repaint();
  const std::string request = pty_.TakeOutput();
  for (const char* line :
       {"Het venster is te klein.", "Maak het minstens 80 x 25 groot (nu 70 x 20).",
        "Het spel wacht zolang en negeert toetsen.", "The window is too small.",
        "Make it at least 80 x 25 (now 70 x 20).", "The game waits until then and ignores keys."})
    EXPECT_TRUE(Contains(request, line)) << line << "\n" << request;

  pty_.Resize(25, 80);
  EXPECT_TRUE(painter.Fits());
  painter.Repaint();
  const std::string page = pty_.TakeOutput();
  EXPECT_GE(page.size(), static_cast<std::size_t>(kCellCount));
  EXPECT_TRUE(Contains(page, "ABCDEFGHIJ")) << page;
}

// Without UTF-8, on a terminal whose line-drawing set has no block (xterm): player 2's █ shows
// as a blank in reverse video, in its colour, and the pips' ■ as the diamond; nothing is left to
// curses' '#'.
TEST_F(ScreenPainterTest, WithoutUtf8ABlockTheTerminalLacksIsASolidCell) {
  ScreenPainter painter(Palette::Colors16, false);
  ScreenCells cells;
  cells.fill(Cell{' ', 0x07});
  painter.Show(cells, {});
  pty_.TakeOutput();

  cells[CellIndex(5, 10)] = Cell{219, 0x0C};
  painter.Show(cells, {});
  const std::string block = pty_.TakeOutput();
  // Reverse video, bright red on black, a blank.
  EXPECT_TRUE(Contains(block, "\x1b[0;7m\x1b[91m\x1b[40m ")) << block;
  EXPECT_FALSE(Contains(block, "#")) << block;

  cells[CellIndex(5, 10)] = Cell{254, 0x07};
  painter.Show(cells, {});
  const std::string pip = pty_.TakeOutput();
  // The line-drawing set, then its diamond.
  const auto set = pip.find("\x1b(0");
  ASSERT_NE(set, std::string::npos) << pip;
  EXPECT_NE(pip.find('`', set), std::string::npos) << pip;
}

// The text entry field shows the cursor; the request for room must not.
TEST_F(ScreenPainterTest, CursorHiddenOnTheRequestWhileTheFieldWaits) {
  ScreenPainter painter(Palette::Colors16, true);
  painter.Show(Page(0x1E), CursorState{10, 20, true});
  pty_.Resize(20, 70);
  painter.Repaint();
  EXPECT_EQ(curs_set(1), 0);  // it was hidden
}

// In the terminal's own colours, light grey on black needs no colours at all, and an update in
// another colour ends without sending light grey on black again.
TEST_F(ScreenPainterTest, DefaultColoursSaveTheClosingReset) {
  ASSERT_EQ(use_default_colors(), OK);
  ScreenPainter painter(Palette::Colors16, true, true);
  ScreenCells cells = Page(0x07);
  painter.Show(cells, {});
  pty_.TakeOutput();

  cells[CellIndex(12, 40)].ch = '#';
  painter.Show(cells, {});
  const std::string grey = pty_.TakeOutput();
  EXPECT_TRUE(Contains(grey, "#")) << grey;
  EXPECT_FALSE(Contains(grey, "\x1b[3")) << grey;
  EXPECT_FALSE(Contains(grey, "\x1b[4")) << grey;

  cells[CellIndex(12, 40)].attr = 0x0E;
  painter.Show(cells, {});
  const std::string yellow = pty_.TakeOutput();
  EXPECT_TRUE(Contains(yellow, "\x1b[93m#")) << yellow;
  EXPECT_FALSE(Contains(yellow, "\x1b[40m")) << yellow;
  EXPECT_FALSE(Contains(yellow, "\x1b[37m")) << yellow;
}

}  // namespace
