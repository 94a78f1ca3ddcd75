#include "screen/terminal/sound_sink.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "screen/console.h"
#include "tests/support/sound_recording.h"

namespace {

using Monotonic = TickClock::Monotonic;

constexpr SubTicks kTick = kSubTicksPerTick;
constexpr SubTicks kStart = 1000 * kTick;

// A sink on `device` whose clock stands at kStart now.
struct StartedSink {
  StartedSink(std::optional<std::string> device, int speed)
      : clock(Monotonic::now(), kStart, speed), sink(std::move(device), speed) {
    sink.Start(clock);
  }
  TickClock clock;
  SoundSink sink;
};

int SoundThreads() {
  int count = 0;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream comm(task.path() / "comm");
    std::string name;
    std::getline(comm, name);
    count += name == "torvelik-sound";
  }
  return count;
}

TEST(SoundSink, PlaysTonesAndRestsBackToBackToTheirEnd) {
  const Recording recording;
  StartedSink started(recording.Device(), 1);
  SoundSink& sink = started.sink;
  sink.Play({500, kStart, 2 * kTick});
  sink.Play({kSilentFrequency, kStart + 2 * kTick, kTick});
  sink.Play({800, kStart + 3 * kTick, 2 * kTick});
  sink.Play({800, kStart + 5 * kTick, kTick});
  sink.Finish();
  sink.Stop();
  EXPECT_FALSE(sink.Trouble());

  // Each tone ends where the clock says, rounded once: no gaps, no drift.
  const auto runs = recording.Runs();
  ASSERT_GE(runs.size(), 3u);
  EXPECT_TRUE(runs[0].sounding);
  EXPECT_EQ(runs[0].frames, FramesOf(2 * kTick));
  EXPECT_NEAR(runs[0].signChanges, 2 * 500 * 2 / kTicksPerSecond, 2);
  EXPECT_FALSE(runs[1].sounding);
  EXPECT_EQ(runs[1].frames, FramesOf(3 * kTick) - FramesOf(2 * kTick));
  EXPECT_TRUE(runs[2].sounding);
  // The two 800 Hz tones as one.
  EXPECT_EQ(runs[2].frames, FramesOf(6 * kTick) - FramesOf(3 * kTick));
  EXPECT_NEAR(runs[2].signChanges, 2 * 800 * 3 / kTicksPerSecond, 2);
}

// A held sink stands still; released, the tone goes on where it stopped, to its full length on
// the clock: nothing lost, nothing written twice, whether the hold found the stream starting
// (the device is stopped and given again what it lost) or running (the device pauses, as the
// file device and most sound cards can).
TEST(SoundSink, HeldToneGoesOnWhereItStopped) {
  const Recording recording;
  StartedSink started(recording.Device(), 1);
  SoundSink& sink = started.sink;
  sink.Play({300, kStart, 18 * kTick});
  sink.Hold(true, Monotonic::now());
  sink.Hold(false, Monotonic::now());
  sink.Finish();
  sink.Stop();
  std::size_t sounding = 0;
  for (const SoundRun& run : recording.Runs()) sounding += run.sounding ? run.frames : 0;
  EXPECT_EQ(sounding, FramesOf(18 * kTick));
}

TEST(SoundSink, MissingDeviceMeansSilenceAndANote) {
  StartedSink started("torvelik-no-such-device", 1);
  SoundSink& sink = started.sink;
  for (int i = 0; i < 100; ++i) sink.Play({200, kStart + i * 2 * kTick, 2 * kTick});
  sink.Finish();
  ASSERT_TRUE(sink.Trouble().has_value());
  EXPECT_FALSE(sink.Trouble()->empty());
}

TEST(SoundSink, MutedOpensNothing) {
  const int before = SoundThreads();
  StartedSink started(std::nullopt, 1);
  started.sink.Play({200, kStart, 2 * kTick});
  EXPECT_EQ(SoundThreads(), before);
  started.sink.Finish();
  EXPECT_FALSE(started.sink.Trouble());

  const Recording recording;
  StartedSink sounding(recording.Device(), 1);
  EXPECT_EQ(SoundThreads(), before + 1);
}

}  // namespace
