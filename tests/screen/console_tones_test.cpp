/*
 * Checks how PlayTone queues tones, using the headless backend's tone log, which keeps the start,
 * length and frequency of each tone. Queuing takes no game time until the queue is full; from then
 * on the caller waits, which ElapsedTicks shows. Starts and lengths are in sub-ticks, 32 to a
 * tick, while PlayTone takes its duration in ticks.
 */
#include <gtest/gtest.h>

#include "screen/console.h"
#include "tests/support/headless_fixture.h"

namespace {

class ConsoleTones : public HeadlessTest {};

// Durations are kept in 1/32 tick: ticks x 32 to the nearest, halves to even, at least 1.
TEST_F(ConsoleTones, DurationsAreRoundedToThirtySecondsOfATick) {
  // For example, 0.4 x 32 = 12.8 gives 13 and 1.2 x 32 = 38.4 gives 38. The halves 1.5 and 2.5
  // both give 2, and 1/64 tick gives 0.5, which rounds to 0 and is raised to 1.
  const struct {
    double ticks;
    SubTicks length;
  } cases[] = {
      {0.1, 3}, {0.4, 13},     {1, 32},       {2, 64},       {1.2, 38},
      {0.0, 1}, {1.0 / 64, 1}, {1.5 / 32, 2}, {2.5 / 32, 2},
  };
  for (const auto& c : cases) PlayTone(440, c.ticks);
  ASSERT_EQ(backend().ToneLog().size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(backend().ToneLog()[i].length, cases[i].length) << cases[i].ticks << " ticks";
}

TEST_F(ConsoleTones, TonesFollowEachOtherWithoutGaps) {
  PlayTone(400, 0.4);
  PlayTone(30000, 1.2);
  PlayTone(400, 0.4);
  const auto& log = backend().ToneLog();
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0].start, HeadlessBackend::kNoon);
  EXPECT_EQ(log[1].start, log[0].start + log[0].length);
  EXPECT_EQ(log[2].start, log[1].start + log[1].length);
  // A tone of 30000 is logged as silence but keeps its length, so it works as a rest between its
  // neighbours.
  EXPECT_EQ(log[1].frequency, kSilentFrequency);
  EXPECT_EQ(ElapsedTicks(), 0.0) << "queuing costs no time";
}

TEST_F(ConsoleTones, AToneQueuedAfterSilenceStartsAtOnce) {
  PlayTone(400, 1);
  // One second is 18 ticks, so the one-tick tone is long over and the queue is empty.
  Delay(1);
  PlayTone(500, 1);
  EXPECT_EQ(backend().ToneLog()[1].start, backend().Now());
}

// One tone plays and 32 wait; each further tone waits until the first waiting one starts.
TEST_F(ConsoleTones, AFullQueueMakesTheCallerWaitForRoom) {
  for (int i = 1; i <= 33; ++i) PlayTone(100 + i, 2);
  EXPECT_EQ(ElapsedTicks(), 0.0);
  PlayTone(134, 2);
  EXPECT_EQ(ElapsedTicks(), 2.0);
  // Six more tones wait two ticks each: 2 + 6 x 2 = 14.
  for (int i = 35; i <= 40; ++i) PlayTone(100 + i, 2);
  EXPECT_EQ(ElapsedTicks(), 14.0);

  const auto& log = backend().ToneLog();
  ASSERT_EQ(log.size(), 40u);
  for (std::size_t i = 0; i < log.size(); ++i)
    EXPECT_EQ(log[i].start, HeadlessBackend::kNoon + 64 * i) << "tone " << i + 1;
}

TEST_F(ConsoleTones, CloseConsoleLetsQueuedTonesFinish) {
  InitConsole();
  // Ten tones fit in the queue, so the whole 30 ticks are spent in CloseConsole.
  for (int i = 0; i < 10; ++i) PlayTone(1000, 3);
  CloseConsole();
  EXPECT_EQ(ElapsedTicks(), 30.0);
  EXPECT_EQ(backend().FinishedTonesAt(), backend().Now());
  EXPECT_EQ(backend().CloseCount(), 1);
}

TEST_F(ConsoleTones, OutOfRangeTonesAreReportedAndNotQueued) {
  // 36 and 32768 lie just outside the range; 37 and 32767 are its ends and are accepted.
  PlayTone(36, 1);
  PlayTone(32768, 1);
  PlayTone(440, -1);
  PlayTone(37, 1);
  PlayTone(32767, 1);
  EXPECT_EQ(errors(), std::vector<int>(3, kErrorIllegalCall));
  ASSERT_EQ(backend().ToneLog().size(), 2u);
  EXPECT_EQ(backend().ToneLog()[0].frequency, 37);
}

}  // namespace
