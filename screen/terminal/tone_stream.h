#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <span>

#include "screen/backend.h"
#include "screen/terminal/square_wave.h"

// The sound device plays 16-bit mono samples at this rate.
inline constexpr int kSoundSampleRate = 48000;
// Samples go to the device in slices of 10 ms, so that a hold or a stop takes effect soon.
inline constexpr std::size_t kSliceFrames = kSoundSampleRate / 100;

// Where each tone begins and ends in sample frames. Positions come from the tones' clock times
// and are rounded once, so the sum of the lengths never drifts from the clock.
class ToneFrames {
 public:
  ToneFrames(int sampleRate, int speed) : sampleRate_(sampleRate), speed_(speed) {}

  // Frame of a clock time measured from the first tone's start.
  std::int64_t FrameAt(SubTicks sinceFirst) const;

 private:
  int sampleRate_;
  int speed_;
};

// What the sound thread does next with the device.
struct StreamStep {
  enum class Kind : std::uint8_t {
    Idle,   // no stream and no tone: sleep until a tone is queued
    Start,  // a stream begins: make the device ready for it
    Write,  // hand the device `frames` samples of the slice
    Drain,  // the stream has ended: let the device play out what it holds
    Sleep,  // the device holds enough: sleep for `sleep`, unless something changes
  };
  Kind kind = Kind::Idle;
  std::size_t frames = 0;
  std::chrono::microseconds sleep{};
  constexpr bool operator==(const StreamStep&) const = default;
};

// Places the queued tones in one stream of samples by the game's clock: a tone sounds 45 ms after
// the clock reaches it, for as long as the clock says. The stream starts with a tone and goes on
// with silence between tones, so that the device never runs dry in a match; three seconds of
// silence after the last tone end it.
//
// A pure part: it is fed the clock's time with every step and never reads a clock, touches a
// device or waits. The sound thread asks it for the next step and carries the step out.
//
// - Samples are written 10 ms behind the clock, so that a tone queued while the thread was
//   writing still finds its start unwritten, and up to 400 ms ahead while tones are known.
// - A tone queued after its start was written, while nothing sounds, starts late rather than lose
//   its start; all such delays of one stream together stay within the 35 ms lead.
// - A tone stays queued until it has sounded, so that a device that lost what it held can be
//   given it again (see Restart).
class ToneStream {
 public:
  explicit ToneStream(int speed) : frames_(kSoundSampleRate, speed) {}

  // Tones come in the order of their start, as the console queues them.
  void Queue(const Tone& tone);
  // Drops every queued tone; a running stream goes on with silence.
  void Clear() { queue_.clear(); }
  bool HasTones() const { return !queue_.empty(); }
  bool Streaming() const { return streaming_; }

  // The next step at clock time `now`. A Write step's samples are at the front of `slice`; the
  // caller says Wrote once the device has taken them, or Restart if it ran dry meanwhile.
  // While `finishing`, every queued tone is written at once and the stream then ends.
  StreamStep Next(SubTicks now, bool finishing, std::span<std::int16_t, kSliceFrames> slice);
  void Wrote(std::size_t frames) { written_ += static_cast<std::int64_t>(frames); }
  // The device lost what it held at `now` (it ran dry, or a hold stopped it because it cannot
  // pause): the stream goes on from what should sound now, writing again what was lost and
  // skipping what the clock has left behind.
  void Restart(SubTicks now);

 private:
  void Begin();
  // The stream's frame at clock time `time`.
  std::int64_t Position(SubTicks time) const;
  // The frame up to which samples should be written at `now`.
  std::int64_t Due(SubTicks now) const;
  // The frame at which `tone` has sounded to its end.
  std::int64_t EndOf(const Tone& tone) const { return Position(tone.start + tone.length); }
  std::size_t Render(std::int64_t until, std::span<std::int16_t, kSliceFrames> slice);
  void DropTonesEndedBy(std::int64_t frame);

  ToneFrames frames_;
  SquareWave wave_{kSoundSampleRate};
  std::deque<Tone> queue_;  // tones that have not yet sounded to their end
  bool streaming_ = false;
  // Frame `anchorFrame_` of the stream belongs to clock time `anchorTime_`.
  SubTicks anchorTime_ = 0;
  std::int64_t anchorFrame_ = 0;
  std::int64_t written_ = 0;      // frames the device has taken
  std::int64_t lastToneEnd_ = 0;  // the end of the last tone that has sounded
  std::int64_t shifted_ = 0;      // frames the stream was put back for tones queued late
};
