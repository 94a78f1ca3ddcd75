/*
 * Checks the console's text output against the headless screen: where characters land, which
 * attribute byte they get, where the cursor ends, and when rows scroll. The tests place the cursor
 * and set colours, print, and then read the cells back through RowText and ReadScreenAttr. Cursor
 * and colours are state that carries over from call to call, so the order of calls within a test
 * matters. Further tests cover saving and restoring the screen, rejected arguments, memory probes
 * and the seeded random numbers.
 */
#include <gtest/gtest.h>

#include "screen/console.h"
#include "tests/support/headless_fixture.h"
#include "tests/support/screen_text.h"

namespace {

class ConsoleScreen : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    InitConsole();
  }
};

TEST_F(ConsoleScreen, PrintTextWritesAtTheCursorInTheCurrentColours) {
  SetColor(14, 4);
  MoveCursor(3, 10);
  PrintText("abc");
  EXPECT_EQ(RowText(3, 10, 12), "abc");
  // The attribute is background x 16 + foreground: 4 x 16 + 14 = 0x4E.
  EXPECT_EQ(ReadScreenAttr(3, 10), 0x4E);
  EXPECT_EQ(CursorRow(), 3);
  EXPECT_EQ(CursorColumn(), 13);
  EXPECT_EQ(ReadScreenAttr(3, 13), 0x07) << "the cell after the text keeps its colour";
}

TEST_F(ConsoleScreen, BlinkingForegroundsSetTheBlinkBit) {
  // Foregrounds 16 to 31 are colours 0 to 15 with blinking, which sets bit 0x80. So 31 on 0 gives
  // 0x80 + 15 = 0x8F, and 20 on 7 gives 0x80 + 0x70 + 4 = 0xF4.
  SetColor(31, 0);
  MoveCursor(1, 1);
  PrintText("*");
  EXPECT_EQ(ReadScreenAttr(1, 1), 0x8F);
  SetColor(20, 7);
  PrintText("*");
  EXPECT_EQ(ReadScreenAttr(1, 2), 0xF4);
}

TEST_F(ConsoleScreen, TextThatDoesNotFitStartsOnTheNextRow) {
  MoveCursor(5, 75);
  // Ten characters do not fit in the six cells from column 75 to 80, so the whole text moves down
  // and those six cells stay blank.
  PrintText("0123456789");
  EXPECT_EQ(RowText(5, 75, 80), "      ");
  EXPECT_EQ(RowText(6, 1, 10), "0123456789");
  EXPECT_EQ(CursorRow(), 6);
  EXPECT_EQ(CursorColumn(), 11);
}

TEST_F(ConsoleScreen, WritingColumn80MovesTheCursorDown) {
  MoveCursor(5, 71);
  // The text ends exactly in column 80 (71 + 10 - 1). It still fits on the row, but the cursor
  // goes to the next row at once and does not stay behind the last cell.
  PrintText("0123456789");
  EXPECT_EQ(RowText(5, 71, 80), "0123456789");
  EXPECT_EQ(CursorRow(), 6);
  EXPECT_EQ(CursorColumn(), 1);
}

TEST_F(ConsoleScreen, TextLongerThanARowWrapsCharacterByCharacter) {
  MoveCursor(2, 1);
  // No row can hold 85 characters, so moving the text down whole would not help: 80 fill row 2 and
  // 5 go on in row 3.
  PrintText(std::string(85, 'x'));
  EXPECT_EQ(RowText(2), std::string(80, 'x'));
  EXPECT_EQ(RowText(3, 1, 6), "xxxxx ");
}

// Each row end of a long text on row 24 scrolls rows 1-24, and the text goes on at row 24.
TEST_F(ConsoleScreen, TextOverTwoRowEndsOnRow24ScrollsAtEach) {
  MoveCursor(25, 1);
  PrintText("bottom");
  MoveCursor(24, 1);
  // The a's fill row 24 and scroll to row 23; the b's then fill row 24 and their scroll lifts the
  // a's to row 22. The three c's stay on row 24 and leave the cursor in column 4.
  PrintText(std::string(80, 'a') + std::string(80, 'b') + "ccc");
  EXPECT_EQ(RowText(22), std::string(80, 'a'));
  EXPECT_EQ(RowText(23), std::string(80, 'b'));
  EXPECT_EQ(RowText(24, 1, 4), "ccc ");
  EXPECT_EQ(RowText(25, 1, 6), "bottom");
  EXPECT_EQ(CursorRow(), 24);
  EXPECT_EQ(CursorColumn(), 4);
}

struct ScrollCase {
  int row;
  const char* why;
};

// A line end on rows 24 and 25 scrolls rows 1-24 up; row 25 stays where it is.
TEST_F(ConsoleScreen, LineEndOnTheLastRowsScrollsRows1To24) {
  const ScrollCase cases[] = {{24, "line end on row 24"}, {25, "line end on row 25"}};
  for (const auto& c : cases) {
    ClearScreen();
    // Each row gets its own letter, A on row 1 up to X on row 24 and Y on row 25, so that a shift
    // by one row shows: B moves to row 1 and X to row 23.
    for (int row = 1; row <= 25; ++row) {
      MoveCursor(row, 1);
      PrintText(std::string(1, static_cast<char>('A' + row - 1)));
    }
    // Set after the letters are printed, so that the attribute 0x17 (1 x 16 + 7) can only come
    // from the scroll that blanks row 24.
    SetColor(7, 1);
    MoveCursor(c.row, 2);
    NewLine();
    EXPECT_EQ(RowText(1, 1, 1), "B") << c.why;
    EXPECT_EQ(RowText(23, 1, 1), "X") << c.why;
    EXPECT_EQ(RowText(24, 1, 1), " ") << c.why;
    EXPECT_EQ(ReadScreenAttr(24, 1), 0x17) << c.why << ": the new row takes the current colours";
    EXPECT_EQ(RowText(25, 1, 1), "Y") << c.why;
    EXPECT_EQ(CursorRow(), 24) << c.why;
    EXPECT_EQ(CursorColumn(), 1) << c.why;
    // Without this the next case would clear the screen and print its letters in 7 on 1 already,
    // and the check for 0x17 would prove nothing.
    SetColor(7, 0);
  }
}

TEST_F(ConsoleScreen, NewLineAboveRow24MovesDownWithoutScrolling) {
  MoveCursor(1, 1);
  PrintText("top");
  // Row 23 is the last row on which a line end does not scroll.
  MoveCursor(23, 40);
  NewLine();
  EXPECT_EQ(CursorRow(), 24);
  EXPECT_EQ(CursorColumn(), 1);
  EXPECT_EQ(RowText(1, 1, 3), "top");
}

TEST_F(ConsoleScreen, ClearScreenBlanksInTheCurrentColoursAndHomesTheCursor) {
  MoveCursor(10, 10);
  PrintText("x");
  SetColor(15, 4);
  ClearScreen();
  for (int row = 1; row <= kRows; ++row) {
    EXPECT_EQ(RowText(row), std::string(80, ' '));
    EXPECT_EQ(ReadScreenAttr(row, 80), 0x4F);
  }
  EXPECT_EQ(CursorRow(), 1);
  EXPECT_EQ(CursorColumn(), 1);
}

TEST_F(ConsoleScreen, ScreenCellsRoundTripWithoutTouchingCursorOrColours) {
  SetColor(14, 1);
  MoveCursor(7, 7);
  PrintText("saved");
  ScreenCells saved{};
  ReadScreenCells(kColorSegment, saved);

  // Colours and cursor are changed between reading and writing the cells, so a write that altered
  // either one would be noticed below.
  SetColor(2, 3);
  ClearScreen();
  MoveCursor(20, 30);
  WriteScreenCells(kColorSegment, saved);

  EXPECT_EQ(RowText(7, 7, 11), "saved");
  EXPECT_EQ(ReadScreenAttr(7, 7), 0x1E);
  EXPECT_EQ(CursorRow(), 20);
  EXPECT_EQ(CursorColumn(), 30);
  ScreenCells again{};
  ReadScreenCells(kMonoSegment, again);
  EXPECT_TRUE(again == saved) << "both segments show the one text page";

  PrintText("z");
  EXPECT_EQ(ReadScreenAttr(20, 30), 0x32) << "the colours in force are unchanged";
}

// Each bad call is reported, does nothing, and the next operation works.
TEST_F(ConsoleScreen, OutOfRangeArgumentsAreReportedAndTheStepSkipped) {
  MoveCursor(4, 4);
  SetColor(14, 0);
  // Each call goes just past a limit or names a segment without a text page. Rows run from 1 to
  // 25, columns from 1 to 80, foregrounds from 0 to 31 and backgrounds from 0 to 7. The eight
  // calls must give eight errors.
  MoveCursor(26, 1);
  MoveCursor(0, 5);
  MoveCursor(5, 81);
  SetColor(32, 0);
  SetColor(15, 8);
  SetColor(-1, 0);
  ReadScreenChar(1, 0);
  ScreenCells cells{};
  ReadScreenCells(0xA000, cells);
  EXPECT_EQ(errors(), std::vector<int>(8, kErrorIllegalCall));
  EXPECT_EQ(CursorRow(), 4);
  EXPECT_EQ(CursorColumn(), 4);
  PrintText("ok");
  EXPECT_EQ(RowText(4, 4, 5), "ok");
  EXPECT_EQ(ReadScreenAttr(4, 4), 0x0E);
}

TEST_F(ConsoleScreen, MemoryProbeSeesTheTextPageOnlyAtTheFittedAdaptersSegment) {
  MoveCursor(1, 1);
  PrintText("H");
  EXPECT_EQ(ReadMemoryByte(kColorSegment, 0), 'H');
  EXPECT_NE(ReadMemoryByte(kMonoSegment, 0), 'H');

  // Changes to the monochrome adapter, where the text page lies at the other segment. Offset 0
  // holds the first cell's character and offset 1 its attribute.
  UseBackend(false);
  InitConsole();
  MoveCursor(1, 1);
  PrintText("H");
  EXPECT_EQ(ReadMemoryByte(kMonoSegment, 0), 'H');
  EXPECT_EQ(ReadMemoryByte(kMonoSegment, 1), 0x07);
  EXPECT_NE(ReadMemoryByte(kColorSegment, 0), 'H');
}

TEST_F(ConsoleScreen, RandomIsRepeatableForASeedAndInRange) {
  Randomize(1234.5);
  std::vector<double> first;
  for (int i = 0; i < 1000; ++i) first.push_back(Random());
  Randomize(1234.5);
  for (double x : first) {
    EXPECT_EQ(Random(), x);
    EXPECT_GE(x, 0.0);
    EXPECT_LT(x, 1.0);
  }
  // A seed that differs only by 0.05 must start another series, so the fraction of the seed
  // counts.
  Randomize(1234.55);
  EXPECT_NE(Random(), first[0]);
}

}  // namespace
