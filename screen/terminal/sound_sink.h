#pragma once

#include <array>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "screen/backend.h"
#include "screen/terminal/square_wave.h"
#include "screen/terminal/tick_clock.h"

// The sound device plays 16-bit mono samples at this rate.
inline constexpr int kSoundSampleRate = 48000;
// Samples go to the device in slices of 10 ms, so that a hold or a stop takes effect soon.
inline constexpr long kSliceFrames = kSoundSampleRate / 100;

// Plays the queued tones on an ALSA device from a thread of its own, timed by a copy of the
// game's clock: a tone sounds 45 ms after the clock reaches it, for as long as the clock says.
// While tones follow each other the device gets silence between them, so it never runs dry in a
// match; a few seconds after the last tone the stream pauses and the thread sleeps. Without a
// usable device the game stays silent; Trouble() then says why.
class SoundSink {
 public:
  // `device` is an ALSA PCM name; without one the sink is muted and opens nothing.
  SoundSink(std::optional<std::string> device, int speed);
  ~SoundSink();
  SoundSink(const SoundSink&) = delete;
  SoundSink& operator=(const SoundSink&) = delete;

  // Opens the device on the sink's thread; tones are timed by `clock`, copied.
  void Start(const TickClock& clock);
  void Play(const Tone& tone);
  // Holds or releases the sink's clock as the game's clock was at `at`. Held tones stop sounding
  // at once, before Hold returns, and go on from where they were when released.
  void Hold(bool held, TickClock::Monotonic::time_point at);
  // Returns when every queued tone has been played out.
  void Finish();
  // Stops at once; queued tones are dropped.
  void Stop();

  std::optional<std::string> Trouble() const;

 private:
  void Run();
  bool Open();
  void StartStream();
  std::int64_t Due() const;
  std::int64_t Position(SubTicks time) const;
  // The frame at which `tone` has sounded to its end.
  std::int64_t EndOf(const Tone& tone) const { return Position(tone.start + tone.length); }
  bool WriteUntil(std::unique_lock<std::mutex>& lock, std::int64_t due);
  long Render(std::int64_t due);
  void DropTonesEndedBy(std::int64_t frame);
  void Restart();
  void Drain(std::unique_lock<std::mutex>& lock);
  void Fail(std::string trouble);
  bool Write(const std::int16_t* samples, long frames, bool& ranDry);

  std::optional<std::string> deviceName_;
  ToneFrames frames_;
  std::thread thread_;
  mutable std::mutex mutex_;  // guards what the two threads share
  std::condition_variable changed_;
  std::optional<TickClock> clock_;
  std::deque<Tone> queue_;  // tones that have not yet sounded to their end
  bool held_ = false;
  bool silenced_ = false;  // the device stands still for a hold
  bool finishing_ = false;
  bool stopping_ = false;
  std::optional<std::string> trouble_;

  // The stream: frame `anchorFrame_` of the samples written since it started belongs to clock
  // time `anchorTime_`.
  bool streaming_ = false;
  SubTicks anchorTime_ = 0;
  std::int64_t anchorFrame_ = 0;
  std::int64_t written_ = 0;
  std::int64_t lastToneEnd_ = 0;
  std::int64_t shifted_ = 0;  // frames the stream was put back for tones queued late

  // The sink's thread alone uses these.
  SquareWave wave_{kSoundSampleRate};
  std::array<std::int16_t, kSliceFrames> slice_{};
  void* device_ = nullptr;  // snd_pcm_t, kept out of the header
};
