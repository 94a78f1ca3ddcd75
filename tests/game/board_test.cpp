#include "game/board.h"

#include <gtest/gtest.h>

#include "tests/game/game_fixture.h"
#include "tests/support/golden.h"

namespace {

class Board : public GameTest {};

TEST_F(Board, EmptyBoardOnColourDisplay) {
  DrawBoard();
  ExpectScreenMatchesGolden("board_colour");
}

// Only the title box differs: black on light grey in place of the scheme colours.
TEST_F(Board, EmptyBoardOnMonochromeDisplay) {
  UseDisplay(false);
  DrawBoard();
  ExpectScreenMatchesGolden("board_mono");
}

}  // namespace
