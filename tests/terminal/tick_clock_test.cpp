#include "screen/terminal/tick_clock.h"

#include <gtest/gtest.h>

#include "screen/console.h"

namespace {

using Monotonic = TickClock::Monotonic;
using std::chrono::hours;
using std::chrono::milliseconds;
using std::chrono::nanoseconds;
using std::chrono::seconds;

const Monotonic::time_point kStart{seconds(1000)};
constexpr SubTicks kNoon = kTicksPerDay / 2 * kSubTicksPerTick;

TEST(TickClock, RunsAtThePcTickRate) {
  const TickClock clock(kStart, kNoon, 1);
  EXPECT_EQ(clock.Now(kStart), kNoon);
  // 18.2065 ticks per second; after an hour exactly 65543.3 ticks have passed.
  EXPECT_EQ(clock.Now(kStart + seconds(1)) / kSubTicksPerTick - kNoon / kSubTicksPerTick, 18u);
  EXPECT_EQ((clock.Now(kStart + hours(1)) - kNoon) / kSubTicksPerTick, 65543u);
}

// Whatever the speed, a deadline's moment is the first at which the clock has reached it,
// also after a day of play: nothing drifts.
TEST(TickClock, DeadlinesAreExactAtEverySpeed) {
  for (int speed : {1, 3, 100}) {
    const TickClock clock(kStart, kNoon, speed);
    for (SubTicks later : {SubTicks{1}, SubTicks{31}, SubTicks{32 * 18}, kTicksPerDay * 32}) {
      const SubTicks when = kNoon + later;
      const auto at = clock.TimeOf(when);
      EXPECT_GE(clock.Now(at), when) << speed << " " << later;
      EXPECT_LT(clock.Now(at - nanoseconds(1)), when) << speed << " " << later;
    }
  }
}

TEST(TickClock, SpeedShortensTime) {
  const TickClock normal(kStart, kNoon, 1);
  const TickClock fast(kStart, kNoon, 10);
  const SubTicks oneSecond = normal.Now(kStart + seconds(1));
  EXPECT_EQ(fast.Now(kStart + milliseconds(100)), oneSecond);
}

TEST(TickClock, HeldTimeDoesNotCount) {
  TickClock clock(kStart, kNoon, 1);
  const SubTicks deadline = clock.Now(kStart + seconds(2));
  clock.Hold(kStart + seconds(1));
  EXPECT_EQ(clock.Now(kStart + seconds(5)), clock.Now(kStart + seconds(1)));
  clock.Release(kStart + seconds(11));
  // Ten seconds held: the deadline two seconds in now falls at twelve.
  EXPECT_EQ(clock.TimeOf(deadline), TickClock(kStart, kNoon, 1).TimeOf(deadline) + seconds(10));
  EXPECT_EQ(clock.Now(kStart + seconds(12)), deadline);
}

}  // namespace
