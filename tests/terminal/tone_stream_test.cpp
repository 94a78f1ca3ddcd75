#include "screen/terminal/tone_stream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <vector>

#include "screen/console.h"
#include "tests/support/sound_recording.h"

namespace {

using Kind = StreamStep::Kind;
using std::chrono::microseconds;
using std::chrono::milliseconds;

constexpr SubTicks kTick = kSubTicksPerTick;
constexpr SubTicks kStart = 1000 * kTick;

// The stream's rules in frames at 48 kHz, 48 to the millisecond.
constexpr std::size_t Ms(std::size_t ms) {
  return 48 * ms;
}
constexpr std::size_t kLead = Ms(35);     // the device holds this much ahead of what it plays
constexpr std::size_t kMargin = Ms(10);   // samples are written this far behind the clock
constexpr std::size_t kAhead = Ms(400);   // queued tones are written this far ahead
constexpr std::size_t kQuiet = Ms(3000);  // silence after the last tone before the stream ends
constexpr microseconds kWakePeriod = milliseconds(20);

// A frame count at 48 kHz as the time it takes to play.
microseconds PlayTime(std::size_t frames) {
  return microseconds(frames * 1'000'000 / kSoundSampleRate);
}

// Sub-ticks (1193180 / 2048 a second) in a sleep at `speed`, rounded up: a thread wakes no
// earlier than it asked.
SubTicks SubTicksIn(microseconds sleep, int speed) {
  const auto scaled = static_cast<SubTicks>(sleep.count()) * 1193180 * speed;
  return (scaled + 2'048'000'000 - 1) / 2'048'000'000;
}

// The sound thread on a virtual clock, with a device that takes every sample at once.
struct VirtualThread {
  explicit VirtualThread(int speed = 1) : speed(speed), stream(speed) {}

  // Takes the steps at the clock's time until the thread would sleep or has nothing to do;
  // returns that step.
  StreamStep Settle(bool finishing = false) {
    while (true) {
      const StreamStep step = stream.Next(now, finishing, slice);
      steps.push_back(step.kind);
      if (step.kind == Kind::Write) {
        samples.insert(samples.end(), slice.begin(), slice.begin() + step.frames);
        stream.Wrote(step.frames);
      } else if (step.kind != Kind::Start) {
        return step;
      }
    }
  }

  // Runs on, waking as each step asks, until the clock reaches `until`.
  void RunUntil(SubTicks until) {
    for (StreamStep step = Settle(); step.kind == Kind::Sleep; step = Settle()) {
      const SubTicks wake = now + SubTicksIn(step.sleep, speed);
      if (wake > until) break;
      now = wake;
    }
    now = until;
  }

  // Runs on until 55 ms (a tick at speed 1) after the clock has passed `time`, and writes what is
  // due then.
  void RunPast(SubTicks time) {
    RunUntil(time + kTick * static_cast<SubTicks>(speed));
    Settle();
  }

  // Runs on until the stream has ended.
  StreamStep RunToEnd() {
    StreamStep step = Settle();
    for (; step.kind == Kind::Sleep; step = Settle()) now += SubTicksIn(step.sleep, speed);
    return step;
  }

  int speed;
  ToneStream stream;
  SubTicks now = kStart;
  std::array<std::int16_t, kSliceFrames> slice{};
  std::vector<std::int16_t> samples;  // what the device was given
  std::vector<Kind> steps;
};

// A stretch of one frequency, or of silence (0).
struct Stretch {
  int frequency;
  std::size_t frames;
  bool operator==(const Stretch&) const = default;
};

// The samples as stretches from the start of the stream, the leading silence included; the
// frequency to the nearest 10 Hz.
std::vector<Stretch> Stretches(const std::vector<std::int16_t>& samples) {
  std::vector<Stretch> stretches;
  const auto first = std::find_if(samples.begin(), samples.end(), [](auto s) { return s != 0; });
  const auto silence = static_cast<std::size_t>(first - samples.begin());
  if (silence > 0) stretches.push_back({0, silence});
  for (const SoundRun& run : SoundRuns(samples)) {
    const int frequency = run.sounding ? static_cast<int>(run.Frequency() / 10 + 0.5) * 10 : 0;
    stretches.push_back({frequency, run.frames});
  }
  return stretches;
}

void PrintTo(const Stretch& stretch, std::ostream* out) {
  *out << stretch.frequency << " Hz x " << stretch.frames;
}

// Each tone sounds 45 ms after the clock reaches it, as long as the clock says, with rests and
// the gaps between tones as silence; positions are rounded once, so nothing drifts.
TEST(ToneStream, PlacesTonesByTheClock) {
  struct Case {
    const char* what;
    int speed;
    std::vector<Tone> tones;
    std::vector<Stretch> expected;  // up to the silence after the last tone
  };
  const std::size_t kStartSilence = kLead + kMargin;
  const Case cases[] = {
      {"tones and a rest back to back; the two 800 Hz tones as one",
       1,
       {{500, kStart, 2 * kTick},
        {kSilentFrequency, kStart + 2 * kTick, kTick},
        {800, kStart + 3 * kTick, 2 * kTick},
        {800, kStart + 5 * kTick, kTick}},
       {{0, kStartSilence},
        {500, FramesOf(2 * kTick)},
        {0, FramesOf(3 * kTick) - FramesOf(2 * kTick)},
        {800, FramesOf(6 * kTick) - FramesOf(3 * kTick)}}},
      {"silence between tones as long as the clock says",
       1,
       {{400, kStart, kTick}, {600, kStart + 30 * kTick, kTick}, {700, kStart + 32 * kTick, kTick}},
       {{0, kStartSilence},
        {400, FramesOf(kTick)},
        {0, FramesOf(30 * kTick) - FramesOf(kTick)},
        {600, FramesOf(31 * kTick) - FramesOf(30 * kTick)},
        {0, FramesOf(32 * kTick) - FramesOf(31 * kTick)},
        {700, FramesOf(33 * kTick) - FramesOf(32 * kTick)}}},
      // Each ends on the frame rounded from the clock, not after a rounded tick (2636 frames).
      {"thirty one-tick tones between rests do not drift", 1,
       [] {
         std::vector<Tone> tones;
         for (SubTicks i = 0; i < 60; ++i)
           tones.push_back({i % 2 == 0 ? 300 : kSilentFrequency, kStart + i * kTick, kTick});
         return tones;
       }(),
       [kStartSilence] {
         // The last rest runs on into the silence after the tones.
         std::vector<Stretch> stretches{{0, kStartSilence}};
         for (SubTicks i = 0; i < 59; ++i)
           stretches.push_back(
               {i % 2 == 0 ? 300 : 0, FramesOf((i + 1) * kTick) - FramesOf(i * kTick)});
         return stretches;
       }()},
      // Eight ticks at eight times the speed: as long as one.
      {"speed shortens tones and gaps",
       8,
       {{1000, kStart, 8 * kTick}, {1000, kStart + 16 * kTick, 8 * kTick}},
       {{0, kStartSilence},
        {1000, FramesOf(kTick)},
        {0, FramesOf(2 * kTick) - FramesOf(kTick)},
        {1000, FramesOf(3 * kTick) - FramesOf(2 * kTick)}}},
  };
  for (const Case& c : cases) {
    VirtualThread thread(c.speed);
    for (const Tone& tone : c.tones) thread.stream.Queue(tone);
    thread.RunPast(c.tones.back().start + c.tones.back().length);
    auto stretches = Stretches(thread.samples);
    ASSERT_FALSE(stretches.empty()) << c.what;
    EXPECT_EQ(stretches.back().frequency, 0) << c.what;
    stretches.pop_back();
    EXPECT_EQ(stretches, c.expected) << c.what;
  }
}

// A long tone is written as the clock goes: 10 ms behind it and 400 ms ahead, and the thread
// sleeps until the device is down to its lead, or 20 ms while only silence is known.
TEST(ToneStream, WritesAheadAsTheClockGoes) {
  // The stream's frame at the clock time `at` after the tone's start, behind the margin.
  const auto due = [](SubTicks at) { return kLead + FramesOf(at); };
  const std::size_t toneEnd = kLead + kMargin + FramesOf(36 * kTick);
  struct Moment {
    const char* what;
    SubTicks at;
    std::size_t written;
    microseconds sleep;
  };
  const Moment moments[] = {
      {"at the start", 0, due(0) + kAhead, PlayTime(kAhead)},
      {"five ticks on", 5 * kTick, due(5 * kTick) + kAhead, PlayTime(kAhead)},
      {"near the end: up to the tone's end", 35 * kTick, toneEnd,
       PlayTime(toneEnd - due(35 * kTick))},
      {"the clock stood still: nothing more", 35 * kTick, toneEnd,
       PlayTime(toneEnd - due(35 * kTick))},
      {"the tone written: the wake period", 36 * kTick, toneEnd, kWakePeriod},
      {"after the tone: silence up to the clock", 37 * kTick, due(37 * kTick), kWakePeriod},
  };
  VirtualThread thread;
  thread.stream.Queue({300, kStart, 36 * kTick});
  for (const Moment& m : moments) {
    thread.now = kStart + m.at;
    const StreamStep step = thread.Settle();
    EXPECT_EQ(step.kind, Kind::Sleep) << m.what;
    EXPECT_EQ(thread.samples.size(), m.written) << m.what;
    EXPECT_EQ(step.sleep, m.sleep) << m.what;
  }
}

// A tone the program queues after the stream has passed its start (its clock stands at the end
// of its last wait, a little behind the thread's) starts where the stream stands instead, as long
// as the lead can make up for it; beyond that it loses its start.
TEST(ToneStream, TonesQueuedLateStartLateWithinTheLead) {
  // The first tone starts the stream; the thread last ran `ranAt` after the second one's start.
  // (How late that is in frames, beyond the margin, the stream's position being 45 ms on.)
  constexpr SubTicks kSecond = 10 * kTick;
  const auto late = [](SubTicks ranAt) {
    return static_cast<std::int64_t>(FramesOf(kSecond + ranAt)) -
           static_cast<std::int64_t>(FramesOf(kSecond)) - static_cast<std::int64_t>(kMargin);
  };
  struct Case {
    const char* what;
    SubTicks ranAt;
    std::size_t gap;
    std::size_t second;
  };
  const std::size_t rest = FramesOf(kSecond) - FramesOf(kTick);
  const std::size_t length = FramesOf(kSecond + 2 * kTick) - FramesOf(kSecond);
  const Case cases[] = {
      {"queued in time", 0, rest, length},
      {"27 ms late: starts where the stream stands", 16, rest + static_cast<std::size_t>(late(16)),
       length},
      {"55 ms late: beyond the lead, the start is lost", 32,
       rest + static_cast<std::size_t>(late(32)),
       length - static_cast<std::size_t>(late(32) - static_cast<std::int64_t>(kLead))},
  };
  for (const Case& c : cases) {
    VirtualThread thread;
    thread.stream.Queue({400, kStart, kTick});
    thread.RunUntil(kStart + kSecond + c.ranAt);
    thread.Settle();
    thread.stream.Queue({800, kStart + kSecond, 2 * kTick});
    thread.RunPast(kStart + kSecond + 2 * kTick);
    const auto stretches = Stretches(thread.samples);
    ASSERT_EQ(stretches.size(), 5u) << c.what;
    EXPECT_EQ(stretches[2], (Stretch{0, c.gap})) << c.what;
    EXPECT_EQ(stretches[3], (Stretch{800, c.second})) << c.what;
  }
}

// The lead makes up for late tones once per stream, not once per tone.
TEST(ToneStream, LateTonesTogetherStayWithinTheLead) {
  // How late each tone is queued, in frames beyond the margin: 838 and 1497.
  const std::size_t first = FramesOf(10 * kTick + 16) - FramesOf(10 * kTick) - kMargin;
  const std::size_t second = FramesOf(20 * kTick + 24) - FramesOf(20 * kTick) - kMargin;
  VirtualThread thread;
  thread.stream.Queue({400, kStart, kTick});
  thread.RunUntil(kStart + 10 * kTick + 16);
  thread.Settle();
  thread.stream.Queue({600, kStart + 10 * kTick, kTick});
  thread.RunUntil(kStart + 20 * kTick + 24);
  thread.Settle();
  thread.stream.Queue({800, kStart + 20 * kTick, kTick});
  thread.RunPast(kStart + 21 * kTick);
  const auto stretches = Stretches(thread.samples);
  ASSERT_EQ(stretches.size(), 7u);
  EXPECT_EQ(stretches[3], (Stretch{600, FramesOf(11 * kTick) - FramesOf(10 * kTick)}));
  // Alone, the second would fit in the lead; after the first, only the rest of it is left.
  ASSERT_LT(second, kLead);
  EXPECT_EQ(stretches[5], (Stretch{800, FramesOf(21 * kTick) - FramesOf(20 * kTick) -
                                            (second - (kLead - first))}));
}

// A device that lost what it held is given again what should sound now, up to the clock or as
// far ahead as tones are known: a tone goes on from there to its end, one that has sounded is
// not written again.
TEST(ToneStream, RestartsWhereTheClockIs) {
  const std::size_t toneEnd = kLead + kMargin + FramesOf(36 * kTick);
  struct Case {
    const char* what;
    SubTicks at;
    std::size_t written;   // after the restart, until the thread sleeps
    std::size_t sounding;  // of those, before the first silence
  };
  const Case cases[] = {
      {"in the middle of the tone", 10 * kTick, kLead + kAhead, kLead + kAhead},
      {"near its end", 30 * kTick, toneEnd - FramesOf(30 * kTick), toneEnd - FramesOf(30 * kTick)},
      {"20 ms after its end on the clock: its last frames again", 36 * kTick + 12, kLead,
       toneEnd - FramesOf(36 * kTick + 12)},
      {"after it sounded", 37 * kTick, kLead, 0},
  };
  for (const Case& c : cases) {
    VirtualThread thread;
    thread.stream.Queue({300, kStart, 36 * kTick});
    thread.RunUntil(kStart + c.at);
    thread.Settle();
    const std::size_t before = thread.samples.size();
    thread.stream.Restart(thread.now);
    EXPECT_EQ(thread.Settle().kind, Kind::Sleep) << c.what;
    const std::vector<std::int16_t> again(thread.samples.begin() + static_cast<long>(before),
                                          thread.samples.end());
    EXPECT_EQ(again.size(), c.written) << c.what;
    const auto silent = std::find(again.begin(), again.end(), std::int16_t{0});
    EXPECT_EQ(static_cast<std::size_t>(silent - again.begin()), c.sounding) << c.what;
  }
}

// Three seconds of silence after the last tone end the stream; the next tone starts another.
TEST(ToneStream, EndsAfterThreeSecondsOfQuiet) {
  VirtualThread thread;
  thread.stream.Queue({300, kStart, kTick});
  EXPECT_EQ(thread.RunToEnd().kind, Kind::Drain);
  EXPECT_FALSE(thread.stream.Streaming());
  const auto stretches = Stretches(thread.samples);
  ASSERT_EQ(stretches.size(), 3u);
  // Ended at the first wake-up after the quiet, a sub-tick of rounding (83 frames) aside.
  EXPECT_GE(stretches[2].frames, kQuiet);
  EXPECT_LE(stretches[2].frames, kQuiet + Ms(20) + 83);
  EXPECT_EQ(thread.Settle().kind, Kind::Idle);

  thread.stream.Queue({300, thread.now, kTick});
  const auto steps = thread.steps.size();
  EXPECT_EQ(thread.Settle().kind, Kind::Sleep);
  EXPECT_EQ(thread.steps[steps], Kind::Start);
}

// Finishing writes every queued tone at once, without waiting for the clock, and ends the
// stream; with nothing queued there is nothing to do.
TEST(ToneStream, FinishingWritesAllAndEnds) {
  VirtualThread thread;
  thread.stream.Queue({300, kStart, 10 * kTick});
  thread.stream.Queue({600, kStart + 10 * kTick, 10 * kTick});
  EXPECT_EQ(thread.Settle(true).kind, Kind::Drain);
  // A second more than the stream writes ahead.
  EXPECT_EQ(thread.samples.size(), kLead + kMargin + FramesOf(20 * kTick));
  EXPECT_EQ(thread.steps.front(), Kind::Start);
  EXPECT_EQ(thread.Settle(true).kind, Kind::Idle);
  EXPECT_FALSE(thread.stream.HasTones());
}

TEST(ToneFrames, PositionsFollowTheClockWithoutDrift) {
  const ToneFrames frames(48000, 1);
  // A clock tick at 48 kHz is 2636.42 frames. A thousand one-tick tones end where the clock
  // does after 1000 ticks, not at 1000 times a rounded tick (2636000).
  EXPECT_EQ(frames.FrameAt(kSubTicksPerTick), 2636);
  EXPECT_EQ(frames.FrameAt(1000 * kSubTicksPerTick), 2636424);
  // At speed 4 every tone lasts a quarter as long.
  EXPECT_EQ(ToneFrames(48000, 4).FrameAt(1000 * kSubTicksPerTick), 659106);
}

}  // namespace
