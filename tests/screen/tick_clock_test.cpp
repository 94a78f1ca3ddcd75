#include "screen/tick_clock.h"

#include <gtest/gtest.h>

#include "screen/console.h"

namespace {

using Monotonic = TickClock::Monotonic;
using std::chrono::hours;
using std::chrono::microseconds;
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

// A delay as the console takes it: the n-th tick change from where the program stands.
SubTicks DelayEnd(const TickClock& clock, SubTicks ticks) {
  return (clock.Position() / kSubTicksPerTick + ticks) * kSubTicksPerTick;
}

// However late each wake-up comes, every delay ends on the grid laid from the start: a run of
// delays lasts exactly their ticks, in game time and in machine time alike.
TEST(TickClock, LateWakeUpsNeverMoveLaterDeadlines) {
  for (int speed : {1, 10, 100}) {
    TickClock clock(kStart, kNoon, speed);
    const SubTicks firstTick = kNoon / kSubTicksPerTick * kSubTicksPerTick;
    SubTicks ticks = 0;
    for (int i = 0; i < 1000; ++i) {
      const SubTicks length = 1 + i % 7;
      const SubTicks end = DelayEnd(clock, length);
      ticks += length;
      EXPECT_EQ(end, firstTick + ticks * kSubTicksPerTick);
      // Woken up to three ticks late, as on a busy machine.
      const auto late = microseconds(i % 4 * 165'000 / speed + i % 3);
      EXPECT_GE(clock.Now(clock.TimeOf(end) + late), end);
      clock.WaitedUntil(end);
    }
    EXPECT_EQ(clock.Position(), firstTick + ticks * kSubTicksPerTick) << speed;
    // 3997 ticks at speed 1 take 219.537 s of machine time, whatever the lateness.
    const auto machine = clock.TimeOf(clock.Position()) - clock.TimeOf(firstTick);
    EXPECT_EQ(std::chrono::round<milliseconds>(machine * speed).count(), 219'537) << speed;
  }
}

// Between waits the program's time stands still, as on the headless machine; a key moves it up
// to the clock, and from there the grid goes on.
TEST(TickClock, PositionMovesOnlyWithWaits) {
  TickClock clock(kStart, kNoon, 1);
  EXPECT_EQ(clock.Position(), kNoon);
  clock.WaitedForKey(kStart + seconds(10));
  const SubTicks atKey = clock.Now(kStart + seconds(10));
  EXPECT_EQ(clock.Position(), atKey);
  EXPECT_EQ(DelayEnd(clock, 18), (atKey / kSubTicksPerTick + 18) * kSubTicksPerTick);

  // It never goes back: not to an earlier deadline, not to an earlier key.
  clock.WaitedUntil(kNoon);
  clock.WaitedForKey(kStart + seconds(5));
  EXPECT_EQ(clock.Position(), atKey);

  // Held time shifts the grid on the machine's clock, not in the program's time.
  clock.Hold(kStart + seconds(11));
  clock.Release(kStart + seconds(21));
  const SubTicks end = DelayEnd(clock, 18);
  clock.WaitedUntil(end);
  EXPECT_EQ(clock.Position(), end);
  EXPECT_EQ(clock.TimeOf(end), TickClock(kStart, kNoon, 1).TimeOf(end) + seconds(10));
}

// Continued after a stop, the program counts as stopped what lies after its last run or the
// wake-up it had asked for, whichever is later.
TEST(StopRecord, StoppedAfterTheLastRunOrTheWakeUpDue) {
  struct Case {
    const char* what;
    bool sleeps;                                // from 1 s on
    std::optional<Monotonic::duration> wake;    // the sleep's end, if it has one
    std::optional<Monotonic::duration> wokeAt;  // ran again, before the stop
    Monotonic::duration continued;
    std::optional<Monotonic::duration> stoppedSince;
  };
  const Case cases[] = {
      {"running", false, std::nullopt, std::nullopt, seconds(21), seconds(1)},
      {"waiting for a key", true, std::nullopt, std::nullopt, seconds(21), seconds(1)},
      {"in a short sleep", true, milliseconds(1200), std::nullopt, seconds(21), milliseconds(1200)},
      {"within a long sleep", true, seconds(5), std::nullopt, seconds(3), std::nullopt},
      {"after a sleep a key cut short", true, seconds(5), seconds(2), seconds(21), seconds(2)},
      {"continued without a stop", false, std::nullopt, std::nullopt, seconds(1), std::nullopt},
  };
  for (const Case& c : cases) {
    StopRecord record;
    record.Ran(kStart + seconds(1));
    if (c.sleeps) record.Sleeps(c.wake ? std::optional(kStart + *c.wake) : std::nullopt);
    if (c.wokeAt) record.Ran(kStart + *c.wokeAt);
    const auto since = record.StoppedSince(kStart + c.continued);
    ASSERT_EQ(since.has_value(), c.stoppedSince.has_value()) << c.what;
    if (since) {
      EXPECT_EQ(*since, kStart + *c.stoppedSince) << c.what;
    }
  }
}

// A wait sleeps to the nanosecond, not to the next whole millisecond.
TEST(TickClock, TimeLeftKeepsSubMilliseconds) {
  struct Case {
    Monotonic::duration left;
    time_t seconds;
    long nanoseconds;
  };
  for (const Case& c :
       {Case{microseconds(300), 0, 300'000}, Case{nanoseconds(2'500'000'001), 2, 500'000'001},
        Case{nanoseconds(0), 0, 0}, Case{milliseconds(-5), 0, 0}}) {
    const timespec left = TimeLeft(kStart, kStart + c.left);
    EXPECT_EQ(left.tv_sec, c.seconds) << c.left.count();
    EXPECT_EQ(left.tv_nsec, c.nanoseconds) << c.left.count();
  }
}

}  // namespace
