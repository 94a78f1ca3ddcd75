#include "screen/terminal/sound_sink.h"

#include <alsa/asoundlib.h>

#include <array>
#include <vector>

#include "screen/terminal/square_wave.h"

namespace {

constexpr unsigned kSampleRate = 48000;
constexpr unsigned kLatencyMicroseconds = 50000;
static_assert(kSliceFrames == kSampleRate / 100);
// The device's buffer, and a slice more.
constexpr long kPaddingFrames = kSampleRate * kLatencyMicroseconds / 1'000'000 + kSliceFrames;
// A pause longer than this between two tones starts the timeline afresh.
constexpr SubTicks kLongestGap = 2 * kSubTicksPerTick;

// The library reports its troubles itself on the error stream; the sink reports them once.
void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}

snd_pcm_t* Pcm(void* device) {
  return static_cast<snd_pcm_t*>(device);
}

}  // namespace

SoundSink::~SoundSink() {
  Stop();
}

void SoundSink::Start() {
  if (thread_.joinable()) return;
  thread_ = std::thread([this] { Run(); });
}

void SoundSink::Play(const Tone& tone) {
  const std::lock_guard lock(mutex_);
  if (trouble_ || stopping_) return;
  queue_.push_back(tone);
  changed_.notify_all();
}

void SoundSink::Hold(bool held) {
  const std::lock_guard lock(mutex_);
  held_ = held;
  changed_.notify_all();
}

void SoundSink::Finish() {
  std::unique_lock lock(mutex_);
  finishing_ = true;
  idle_ = false;
  changed_.notify_all();
  changed_.wait(lock, [this] { return idle_ || trouble_ || !thread_.joinable(); });
}

void SoundSink::Stop() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
    queue_.clear();
    changed_.notify_all();
  }
  if (thread_.joinable()) thread_.join();
}

std::optional<std::string> SoundSink::Trouble() const {
  const std::lock_guard lock(mutex_);
  return trouble_;
}

bool SoundSink::Open() {
  snd_lib_error_set_handler(QuietAlsa);
  snd_pcm_t* pcm = nullptr;
  // Opened without waiting: a device in use by another program must not hang the game.
  int result = snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK);
  if (result >= 0) result = snd_pcm_nonblock(pcm, 0);
  if (result >= 0)
    result = snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1,
                                kSampleRate, 1, kLatencyMicroseconds);
  if (result < 0) {
    if (pcm != nullptr) snd_pcm_close(pcm);
    const std::lock_guard lock(mutex_);
    trouble_ = snd_strerror(result);
    queue_.clear();
    changed_.notify_all();
    return false;
  }
  device_ = pcm;
  return true;
}

void SoundSink::Run() {
  if (!Open()) return;
  std::unique_lock lock(mutex_);
  while (true) {
    changed_.wait(lock, [this] { return stopping_ || !queue_.empty() || finishing_; });
    if (stopping_ || trouble_) break;
    if (!queue_.empty()) {
      PlayQueue(lock);
      continue;
    }
    lock.unlock();
    snd_pcm_drain(Pcm(device_));
    lock.lock();
    finishing_ = false;
    idle_ = true;
    changed_.notify_all();
  }
  lock.unlock();
  snd_pcm_drop(Pcm(device_));
  snd_pcm_close(Pcm(device_));
  device_ = nullptr;
}

// Plays tones until the queue is empty, holding while asked to. The lock is held except while
// samples go to the device.
void SoundSink::PlayQueue(std::unique_lock<std::mutex>& lock) {
  SquareWave wave(kSampleRate);
  const ToneFrames frames(kSampleRate, speed_);
  const SubTicks base = queue_.front().start;
  std::int64_t written = 0;
  std::array<std::int16_t, kSliceFrames> slice{};
  if (snd_pcm_state(Pcm(device_)) == SND_PCM_STATE_SETUP) snd_pcm_prepare(Pcm(device_));

  while (!queue_.empty() && !stopping_) {
    if (held_) {
      lock.unlock();
      snd_pcm_drop(Pcm(device_));
      lock.lock();
      changed_.wait(lock, [this] { return !held_ || stopping_; });
      snd_pcm_prepare(Pcm(device_));
      continue;
    }
    const Tone tone = queue_.front();
    if (tone.start < base) return;
    const std::int64_t begin = frames.FrameAt(tone.start - base);
    // After a long pause the device has run dry: start a new timeline rather than fill the pause.
    if (begin - written > frames.FrameAt(kLongestGap)) return;
    const std::int64_t end = frames.FrameAt(tone.start + tone.length - base);
    const bool rest = written < begin;
    const std::int64_t until = rest ? begin : end;
    const long count = static_cast<long>(std::min<std::int64_t>(until - written, kSliceFrames));
    if (count <= 0) {
      queue_.pop_front();
      continue;
    }
    wave.Render(rest ? 0 : tone.frequency,
                std::span(slice.data(), static_cast<std::size_t>(count)));
    lock.unlock();
    const bool ok = Write(slice.data(), count);
    lock.lock();
    if (!ok) {
      trouble_ = "het geluidsapparaat viel weg";
      queue_.clear();
      return;
    }
    written += count;
  }
  PadWithSilence(lock, slice);
}

// Silence behind the last tone carries all of it out of the device's buffer before the device
// runs dry; a tone that comes meanwhile is played at once.
void SoundSink::PadWithSilence(std::unique_lock<std::mutex>& lock,
                               std::array<std::int16_t, kSliceFrames>& slice) {
  slice.fill(0);
  for (long padded = 0; padded < kPaddingFrames && queue_.empty() && !stopping_ && !held_;
       padded += kSliceFrames) {
    lock.unlock();
    const bool ok = Write(slice.data(), kSliceFrames);
    lock.lock();
    if (!ok) return;
  }
}

bool SoundSink::Write(const std::int16_t* samples, long frames) {
  while (frames > 0) {
    snd_pcm_sframes_t done =
        snd_pcm_writei(Pcm(device_), samples, static_cast<snd_pcm_uframes_t>(frames));
    if (done < 0) done = snd_pcm_recover(Pcm(device_), static_cast<int>(done), 1);
    if (done < 0) return false;
    samples += done;
    frames -= done;
  }
  return true;
}
