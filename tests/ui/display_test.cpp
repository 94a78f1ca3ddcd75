/*
 * Checks that InitDisplay picks the text segment and colour scheme to suit the adapter, and that
 * it leaves a blank screen and no waiting keys. The tests run on the headless backend and read
 * their results back from screen cells, so the scheme tables and SetSchemeColor are covered
 * together.
 */
#include <gtest/gtest.h>

#include <utility>

#include "screen/console.h"
#include "tests/support/headless_fixture.h"
#include "tests/support/screen_text.h"
#include "ui/display.h"

namespace {

class Display : public HeadlessTest {};

// Each scheme entry as the cells it colours show it: the attribute byte, background in the high
// nibble (1 blue, 2 green, 3 cyan, 4 red, 5 magenta, 7 light grey), foreground in the low (F
// white).
TEST_F(Display, ProbeChoosesSegmentAndScheme) {
  struct ProbeCase {
    bool color;
    std::uint16_t segment;
    std::uint8_t general, bars, border, dice, dialog;
  };
  const ProbeCase cases[] = {
      {true, 0xB800, 0x4F, 0x2F, 0x3F, 0x1F, 0x5F},
      {false, 0xB000, 0x0F, 0x0F, 0x0F, 0x0F, 0x70},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.color ? "colour" : "mono");
    UseBackend(c.color);
    InitDisplay();
    EXPECT_EQ(videoSegment, c.segment);
    const std::pair<SchemeEntry, std::uint8_t> entries[] = {{kGeneral, c.general},
                                                            {kBars, c.bars},
                                                            {kBorder, c.border},
                                                            {kDice, c.dice},
                                                            {kDialog, c.dialog}};
    for (const auto& [entry, attribute] : entries) {
      SetSchemeColor(entry);
      // Clearing fills the page with the colour just set, so reading one cell is enough; the
      // monochrome dialog entry, foreground 0 on background 7, gives 0x70.
      ClearScreen();
      EXPECT_EQ(ReadScreenAttr(13, 40), attribute) << "entry " << entry;
    }
  }
}

TEST_F(Display, LeavesABlankScreenWithoutTheProbeLetter) {
  InitDisplay();
  for (int row = 1; row <= kRows; ++row) {
    EXPECT_EQ(RowText(row), std::string(80, ' ')) << "row " << row;
    EXPECT_EQ(ReadScreenAttr(row, 1), 0x07);
  }
  EXPECT_EQ(backend().OpenCount(), 1);
}

TEST_F(Display, DiscardsKeysTypedBeforeStartUp) {
  // Both keys are waiting before InitDisplay runs, so its DiscardKeys has to drop them.
  backend().Type("19");
  InitDisplay();
  EXPECT_EQ(backend().KeysLeft(), 0u);
  EXPECT_TRUE(ReadKey().IsEmpty());
}

}  // namespace
