#include <gtest/gtest.h>

#include "screen/console.h"
#include "tests/support/headless_fixture.h"
#include "tests/support/screen_text.h"
#include "ui/display.h"

namespace {

class Display : public HeadlessTest {};

struct ProbeCase {
  bool color;
  std::uint16_t segment;
  ColorPair general, bars, border, dice, dialog;
};

TEST_F(Display, ProbeChoosesSegmentAndScheme) {
  const ProbeCase cases[] = {
      {true, kColorSegment, {15, 4}, {15, 2}, {15, 3}, {15, 1}, {15, 5}},
      {false, kMonoSegment, {15, 0}, {15, 0}, {15, 0}, {15, 0}, {0, 7}},
  };
  for (const auto& c : cases) {
    UseBackend(c.color);
    InitDisplay();
    EXPECT_EQ(videoSegment, c.segment);
    const ColorPair expected[] = {c.general, c.bars, c.border, c.dice, c.dialog};
    for (int entry = 1; entry <= 5; ++entry) {
      EXPECT_EQ(colorScheme[entry].foreground, expected[entry - 1].foreground) << entry;
      EXPECT_EQ(colorScheme[entry].background, expected[entry - 1].background) << entry;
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
  backend().Type("19");
  InitDisplay();
  EXPECT_EQ(backend().KeysLeft(), 0u);
  EXPECT_TRUE(ReadKey().IsEmpty());
}

}  // namespace
