#include <gtest/gtest.h>

#include "screen/console.h"
#include "tests/support/headless_fixture.h"

namespace {

// The headless clock starts at noon.
constexpr SubTicks kNoonTicks = kTicksPerDay / 2;

class ConsoleTiming : public HeadlessTest {};

struct DelayCase {
  double seconds;
  SubTicks ticks;
};

// n = seconds x 18.20648193359375, to the nearest integer, halves to even.
TEST_F(ConsoleTiming, DelayWaitsRoundedTicks) {
  const DelayCase cases[] = {
      {0.0, 0},
      {0.03, 1},
      {0.08, 1},
      {0.1, 2},
      {0.2, 4},
      {0.3, 5},
      {0.4, 7},
      {1.0, 18},
      {6.0, 109},
      // Exact halves: 2.5 ticks and 3.5 ticks.
      {2.5 / 18.20648193359375, 2},
      {3.5 / 18.20648193359375, 4},
  };
  for (const auto& c : cases) {
    UseBackend(true);
    // Start on a tick boundary: the wait is then exactly n ticks.
    Delay(c.seconds);
    EXPECT_EQ(ElapsedTicks(), static_cast<double>(c.ticks)) << c.seconds << " s";
  }
}

TEST_F(ConsoleTiming, DelayEndsAtTheNthTickChange) {
  // Half a tick into the current tick, a one-tick delay ends at the next change: half a tick.
  backend().WaitUntil(backend().Now() + kSubTicksPerTick / 2);
  Delay(1.0 / 18.20648193359375);
  EXPECT_EQ(ElapsedTicks(), 1.0);
  Delay(5 / 18.20648193359375);
  EXPECT_EQ(ElapsedTicks(), 6.0);
}

TEST_F(ConsoleTiming, TimerSecondsCountsTicksSinceMidnight) {
  EXPECT_DOUBLE_EQ(TimerSeconds(), static_cast<double>(kNoonTicks) * kSecondsPerTick);
  Delay(1);
  EXPECT_DOUBLE_EQ(TimerSeconds(), static_cast<double>(kNoonTicks + 18) * kSecondsPerTick);
}

TEST_F(ConsoleTiming, OutOfRangeDelayIsReportedAndSkipped) {
  Delay(-1);
  Delay(86401);
  EXPECT_EQ(ElapsedTicks(), 0.0);
  EXPECT_EQ(errors(), (std::vector<int>{kErrorIllegalCall, kErrorIllegalCall}));
}

}  // namespace
