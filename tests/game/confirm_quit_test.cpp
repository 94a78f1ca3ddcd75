/*
 * Runs the quit question on a headless console and compares the screen, cursor, colours, tones and
 * leftover keys with what the answer should leave behind. A no returns to the caller with the
 * screen put back; a yes throws AbandonToMenu with the title on screen. Keys already waiting are
 * dropped when the question opens, so answers are queued for later clock ticks, and a test without
 * an answer stops the program where it waits for a key.
 */
#include "game/confirm_quit.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/game/game_fixture.h"
#include "ui/key_answers.h"
#include "ui/snapshot.h"
#include "ui/title.h"

namespace {

class ConfirmQuitDialog : public GameTest {
 protected:
  // A busy screen: every cell its own character and colour, the probe cell included.
  static void FillScreen() {
    for (int row = 1; row <= 25; ++row) {
      for (int column = 1; column <= 80; ++column) {
        if (row == 25 && column == 80) continue;
        // The characters run from 33 to 232, so no cell is a space, and foregrounds from 16 up
        // blink. The probe cell at row 25, column 79 gets character 112 in colour 26 on 0, which
        // can't be mistaken for the blank it becomes.
        SetColor((row * 3 + column) % 32, (row + column) % 8);
        MoveCursor(row, column);
        PrintText(std::string(1, static_cast<char>(33 + (row * 80 + column) % 200)));
      }
    }
  }

  // Answers come after the dialog has drawn itself and discarded what was typed before.
  void Answer(std::initializer_list<Key> keys) {
    double at = 10;
    for (const Key& key : keys) backend().TypeAt(At(at++), key);
  }

  static ScreenCells Screen() {
    ScreenCells cells;
    ReadScreenCells(kColorSegment, cells);
    return cells;
  }
};

TEST_F(ConfirmQuitDialog, NoPutsEveryThingBackButTheProbeCell) {
  for (Key no : {Key::Char('N'), Key::Char('n')}) {
    UseDisplay(true);
    FillScreen();
    const ScreenCells before = Screen();
    MoveCursor(7, 9, CursorVisibility::Unchanged);
    SetColor(30, 2);  // blinking yellow on green
    Answer({no});

    ConfirmQuit();

    const ScreenCells after = Screen();
    for (int row = 1; row <= 25; ++row) {
      for (int column = 1; column <= 80; ++column) {
        const Cell expected =
            row == 25 && column == 79 ? Cell{' ', Attribute(7, 0)} : before[CellIndex(row, column)];
        // Stopping at the first wrong cell keeps one shifted screen from reporting some two
        // thousand failures.
        ASSERT_EQ(after[CellIndex(row, column)], expected) << row << "," << column;
      }
    }
    EXPECT_EQ(CursorRow(), 7);
    EXPECT_EQ(CursorColumn(), 9);
    // The colours come back without the blink.
    PrintText("X");
    // 30 is 14 plus 16 for the blink, so 14 on 2 is left. Reading it at row 7, column 9 also shows
    // that the X landed where the cursor had been.
    EXPECT_EQ(ReadScreenAttr(7, 9), Attribute(14, 2));
    EXPECT_TRUE(backend().ToneLog().empty());
  }
}

TEST_F(ConfirmQuitDialog, DialogInSchemeColoursWhileItWaits) {
  struct DisplayCase {
    bool color;
    int foreground;
    int background;
  };
  for (const DisplayCase& d : {DisplayCase{true, 15, 5}, DisplayCase{false, 0, 7}}) {
    SCOPED_TRACE(d.color ? "colour" : "mono");
    UseDisplay(d.color);
    DrawBoard();
    EXPECT_TRUE(RunUntilWaitingForKey(ConfirmQuit));
    EXPECT_EQ(RowText(11, 27, 52), "╔════════════════════════╗");
    EXPECT_EQ(RowText(12, 27, 52), "║                        ║");
    EXPECT_EQ(RowText(13, 27, 52), "║  Spel afbreken? (J/N)  ║");
    EXPECT_EQ(RowText(14, 27, 52), "║                        ║");
    EXPECT_EQ(RowText(15, 27, 52), "╚════════════════════════╝");
    for (int row = 11; row <= 15; ++row) {
      EXPECT_EQ(ReadScreenAttr(row, 27), Attribute(d.foreground, d.background));
      EXPECT_EQ(ReadScreenAttr(row, 52), Attribute(d.foreground, d.background));
      EXPECT_EQ(RowText(row, 26, 26), " ");
      EXPECT_EQ(RowText(row, 53, 53), " ");
    }
  }
}

TEST_F(ConfirmQuitDialog, YesDrawsTheTitleAndAbandons) {
  for (Key yes : {Key::Char('J'), Key::Char('j')}) {
    UseDisplay(true);
    ShowTitle();
    // The expected screen is taken first and then covered by the board, so a match proves that the
    // yes itself drew the title.
    const ScreenCells title = Screen();
    DrawBoard();
    Answer({yes});

    EXPECT_THROW(ConfirmQuit(), AbandonToMenu);

    EXPECT_EQ(Screen(), title);
    EXPECT_TRUE(backend().ToneLog().empty());
  }
}

TEST_F(ConfirmQuitDialog, WrongKeysClickOnceEach) {
  DrawBoard();
  // Escape, Enter and y count as wrong too; the closing n is the one key without a click, hence
  // six tones for seven keys.
  Answer({Key::Char('x'), Key::Char(kEscape), Key::Char(kEnter), Key::Extended(kF1),
          Key::Extended(kLeft), Key::Char('y'), Key::Char('n')});

  ConfirmQuit();

  ASSERT_EQ(backend().ToneLog().size(), 6u);
  for (const Tone& tone : backend().ToneLog()) {
    EXPECT_EQ(tone.frequency, 200);
    EXPECT_EQ(tone.length, 2 * kSubTicksPerTick);
  }
  EXPECT_EQ(RowText(13, 27, 52), std::string(26, ' '));
}

TEST_F(ConfirmQuitDialog, KeysTypedBeforeTheQuestionAreNoAnswer) {
  DrawBoard();
  // A kept j would throw and a kept N would close the dialog, so the wait is reached only if both
  // are gone.
  backend().Type({Key::Char(kEscape), Key::Char('j'), Key::Char('N')});

  EXPECT_TRUE(RunUntilWaitingForKey(ConfirmQuit));

  EXPECT_EQ(backend().KeysLeft(), 0u);
  EXPECT_EQ(RowText(13, 27, 52), "║  Spel afbreken? (J/N)  ║");
  EXPECT_TRUE(backend().ToneLog().empty());
}

// Each opening takes a fresh snapshot: what changed between two dialogs survives the second.
TEST_F(ConfirmQuitDialog, OpensAgainWithAFreshSnapshot) {
  DrawBoard();
  backend().TypeAt(At(10), Key::Char('n'));
  ConfirmQuit();
  SetColor(14, 0);
  // Column 31 lies under the dialog's text, so the X is overwritten while the second question
  // stands and can return only from a copy made after the first.
  MoveCursor(13, 31);
  PrintText("X");
  backend().TypeAt(At(20), Key::Char('n'));
  ConfirmQuit();
  EXPECT_EQ(RowText(13, 31, 31), "X");
  EXPECT_EQ(ReadScreenAttr(13, 31), Attribute(14, 0));
}

// The probe cell is blanked before the copy, so the snapshot already holds the blank; a segment
// the display does not have would be reported as an error.
TEST_F(ConfirmQuitDialog, SnapshotOnBothDisplays) {
  for (bool color : {true, false}) {
    SCOPED_TRACE(color ? "colour" : "mono");
    UseDisplay(color);
    DrawBoard();
    ScreenCells board = Screen();
    board[CellIndex(25, 79)] = Cell{' ', Attribute(7, 0)};
    SetColor(4, 0);
    const SavedScreen saved = SaveScreen();
    // The cells go to the shared screenSnapshot, while the returned value carries the colours.
    EXPECT_EQ(screenSnapshot, board);
    ClearScreen();
    RestoreScreen(saved);
    EXPECT_EQ(Screen(), board);
    EXPECT_EQ(saved.foreground, 4);
    EXPECT_EQ(saved.background, 0);
    EXPECT_TRUE(errors().empty());
  }
}

}  // namespace
