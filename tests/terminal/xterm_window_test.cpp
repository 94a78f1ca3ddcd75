#include "screen/terminal/xterm_window.h"

#include <gtest/gtest.h>

namespace {

constexpr TextSize kPage{25, 80};

// A window is asked to grow to hold the page, and never to shrink in either direction.
TEST(RoomToAsk, GrowsOnlyWhatIsShort) {
  struct Case {
    TextSize now;
    std::optional<TextSize> asked;
  };
  const Case cases[] = {
      {{24, 80}, TextSize{25, 80}}, {{20, 100}, TextSize{25, 100}}, {{40, 60}, TextSize{40, 80}},
      {{10, 40}, TextSize{25, 80}}, {{25, 79}, TextSize{25, 80}},   {{25, 80}, std::nullopt},
      {{30, 120}, std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RoomToAsk(c.now, kPage), c.asked) << c.now.height << "x" << c.now.width;
}

// The old size comes back unless the player made the window larger than it was asked to be.
TEST(GivesSizeBack, OnlyWhenThePlayerDidNotMakeItLarger) {
  struct Case {
    TextSize now;
    bool givesBack;
  };
  const TextSize asked{25, 80};
  const Case cases[] = {
      {{25, 80}, true},   {{24, 80}, true},  {{20, 60}, true},
      {{25, 120}, false}, {{40, 80}, false}, {{26, 81}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GivesSizeBack(c.now, asked), c.givesBack) << c.now.height << "x" << c.now.width;
}

TEST(XtermWindow, TitleOnTheStackAndSizeAskedOnceAndGivenBack) {
  XtermWindow window(true);
  EXPECT_EQ(window.SetTitle(), "\x1b[22;2t\x1b]2;TORVELIK\x07");
  EXPECT_EQ(window.RequestRoom(TextSize{24, 80}, kPage), "\x1b[8;25;80t");
  EXPECT_EQ(window.RequestRoom(TextSize{24, 80}, kPage), "");
  EXPECT_EQ(window.CrashRestoreBytes(), "\x1b[23;2t\x1b[8;24;80t");
  EXPECT_EQ(window.RestoreTitle(), "\x1b[23;2t");
  EXPECT_EQ(window.RestoreTitle(), "");
  EXPECT_EQ(window.GiveBackSize(TextSize{25, 80}), "\x1b[8;24;80t");
  EXPECT_EQ(window.GiveBackSize(TextSize{25, 80}), "");
  EXPECT_EQ(window.CrashRestoreBytes(), "");

  // Made larger by the player: the window keeps its size.
  XtermWindow grown(true);
  EXPECT_EQ(grown.RequestRoom(TextSize{24, 80}, kPage), "\x1b[8;25;80t");
  EXPECT_EQ(grown.GiveBackSize(TextSize{25, 120}), "");
  // A size that cannot be read asks for nothing.
  EXPECT_EQ(grown.RequestRoom(std::nullopt, kPage), "");
}

TEST(XtermWindow, OtherTerminalsAreSentNothing) {
  XtermWindow window(false);
  EXPECT_EQ(window.SetTitle(), "");
  EXPECT_EQ(window.RequestRoom(TextSize{24, 80}, kPage), "");
  EXPECT_EQ(window.RestoreTitle(), "");
  EXPECT_EQ(window.GiveBackSize(TextSize{24, 80}), "");
  EXPECT_EQ(window.CrashRestoreBytes(), "");
}

}  // namespace
