/*
 * Tests the start-up screen and the main menu, both through the whole MainProgram and through
 * MainMenu alone. StartUp does the set-up that MainMenu needs; tests that run MainProgram only
 * choose a backend, because the program sets itself up. Keys are scripted by clock time, which
 * decides whether the menu discards them as typed ahead or answers them. Results are read from the
 * return value, the screen cells and the tone log.
 */
#include <gtest/gtest.h>

#include "screen/console.h"
#include "shell/error_trap.h"
#include "shell/main_menu.h"
#include "shell/main_program.h"
#include "tests/support/golden.h"
#include "tests/support/headless_fixture.h"
#include "tests/support/screen_text.h"
#include "ui/display.h"
#include "ui/title.h"

namespace {

// A key that comes after the menu has been drawn and its typed-ahead keys discarded.
constexpr SubTicks kLater = HeadlessBackend::kNoon + 1;

class MainMenuTest : public HeadlessTest {
 protected:
  // The backend has to be chosen before the display is set up on it, and the title is drawn last,
  // since MainMenu waits on the screen that ShowTitle leaves.
  void StartUp(bool color) {
    UseBackend(color);
    InitDisplay();
    InstallErrorTrap();
    ShowTitle();
  }

  static int Clicks(const std::vector<Tone>& log) {
    int clicks = 0;
    // A click is a 200 Hz tone of exactly two ticks, which is 64 sub-ticks; other tones do not
    // count.
    for (const Tone& t : log) clicks += t.frequency == 200 && t.length == 2 * kSubTicksPerTick;
    return clicks;
  }
};

TEST_F(MainMenuTest, StartUpShowsTitleAndMenuOnAColourDisplay) {
  UseBackend(true);
  EXPECT_TRUE(RunUntilWaitingForKey(MainProgram));
  ExpectScreenMatchesGolden("title_menu_colour");
}

TEST_F(MainMenuTest, StartUpShowsTitleAndMenuOnAMonochromeDisplay) {
  UseBackend(false);
  EXPECT_TRUE(RunUntilWaitingForKey(MainProgram));
  ExpectScreenMatchesGolden("title_menu_mono");
}

TEST_F(MainMenuTest, FrameLeavesRow25AndColumn80Blank) {
  StartUp(true);
  for (int column = 1; column <= 80; ++column) {
    EXPECT_EQ(ReadScreenChar(25, column), ' ');
    // 0x0F is foreground 15 on background 0.
    EXPECT_EQ(ReadScreenAttr(25, column), 0x0F);
  }
  for (int row = 1; row <= 25; ++row) {
    EXPECT_EQ(ReadScreenChar(row, 80), ' ');
    EXPECT_EQ(ReadScreenAttr(row, 80), 0x0F);
  }
  EXPECT_EQ(RowText(2, 4, 4), "╔");
  EXPECT_EQ(RowText(2, 76, 76), "╗");
  EXPECT_EQ(RowText(23, 4, 4), "╚");
  EXPECT_EQ(RowText(23, 76, 76), "╝");
}

TEST_F(MainMenuTest, DrawingTheTitleTwiceGivesTheSameScreen) {
  // StartUp has drawn the title once already, so the call below draws it over itself. Both
  // characters and colours are compared.
  StartUp(true);
  ScreenCells first{};
  ReadScreenCells(kColorSegment, first);
  ShowTitle();
  ScreenCells second{};
  ReadScreenCells(kColorSegment, second);
  EXPECT_TRUE(first == second);
}

TEST_F(MainMenuTest, KeysTypedWhileDrawingAreDiscarded) {
  StartUp(true);
  // This key is there before the menu starts. If it were kept, MainMenu would return 1 instead of
  // 2; the check on clicks shows that it is dropped silently and not rejected.
  backend().Type("1");
  backend().TypeAt(kLater, Key::Char('2'));
  EXPECT_EQ(MainMenu(), 2);
  EXPECT_EQ(Clicks(backend().ToneLog()), 0);
}

TEST_F(MainMenuTest, EachRejectedKeyClicksOnceAndChangesNothing) {
  const Key rejected[] = {Key::Char('3'),     Key::Char('a'),      Key::Char(kEscape),
                          Key::Extended(kF1), Key::Extended(kUp),  Key::Char('0'),
                          Key::Char(kEnter),  Key::Extended(kPgDn)};
  // Each key is tried in two runs. The first stops at the wait after the rejection and saves the
  // screen; the second adds a valid '1', and its final screen must equal the saved one.
  for (const Key& key : rejected) {
    StartUp(true);
    backend().TypeAt(kLater, key);
    EXPECT_TRUE(RunUntilWaitingForKey(MainMenu));
    ScreenCells waiting{};
    ReadScreenCells(kColorSegment, waiting);
    backend().ClearToneLog();

    StartUp(true);
    backend().TypeAt(kLater, key);
    backend().TypeAt(kLater + 10, Key::Char('1'));
    EXPECT_EQ(MainMenu(), 1);
    EXPECT_EQ(Clicks(backend().ToneLog()), 1) << "key code " << int(key.code);
    // The click is the only tone in the log, so the accepted '1' makes no sound.
    EXPECT_EQ(backend().ToneLog().size(), 1u);
    ScreenCells after{};
    ReadScreenCells(kColorSegment, after);
    EXPECT_TRUE(after == waiting) << "key code " << int(key.code);
  }
}

TEST_F(MainMenuTest, NineEndsOnABlankScreenAfterTheTonesHavePlayed) {
  UseBackend(true);
  backend().TypeAt(kLater, Key::Char('x'));
  // Comes one sub-tick after the rejected 'x', while its click of 64 sub-ticks is still playing,
  // so the program has to wait for the tone before it closes.
  backend().TypeAt(kLater + 1, Key::Char('9'));
  MainProgram();
  EXPECT_EQ(backend().CloseCount(), 1);
  for (int row = 1; row <= kRows; ++row) {
    EXPECT_EQ(RowText(row), std::string(80, ' ')) << "row " << row;
    for (int column = 1; column <= kColumns; ++column)
      ASSERT_EQ(ReadScreenAttr(row, column), 0x07) << row << "," << column;
  }
  EXPECT_EQ(CursorRow(), 1);
  EXPECT_EQ(CursorColumn(), 1);
  const Tone& click = backend().ToneLog().at(0);
  EXPECT_GE(backend().FinishedTonesAt(), click.start + click.length) << "the click was cut off";
}

TEST_F(MainMenuTest, ErrorsAreTrappedAndTheProgramGoesOn) {
  StartUp(true);
  // Row 30 is outside 1 to 25. The trap that StartUp installed records the error code and the
  // program carries on, so the menu below still works.
  MoveCursor(30, 1);
  EXPECT_EQ(errorCode, kErrorIllegalCall);
  backend().TypeAt(kLater, Key::Char('9'));
  EXPECT_EQ(MainMenu(), 9);
}

}  // namespace
