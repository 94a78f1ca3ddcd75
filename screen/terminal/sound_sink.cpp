#include "screen/terminal/sound_sink.h"

#include <alsa/asoundlib.h>
#include <pthread.h>

#include <algorithm>
#include <span>

#include "screen/console.h"
#include "screen/terminal/messages.h"

namespace {

using Monotonic = TickClock::Monotonic;

// While only silence is known ahead, the thread wakes this often to write more of it.
constexpr auto kWakePeriod = std::chrono::milliseconds(20);
// The device holds at least this much ahead of what it plays: 35 ms, so a thread woken late by
// up to 15 ms does not let it run dry.
constexpr std::int64_t kLeadFrames = kSoundSampleRate * 35 / 1000;
// Samples are written this far behind the clock, so that a tone queued while the thread was
// writing still finds its start unwritten.
constexpr std::int64_t kMarginFrames = kSoundSampleRate * 10 / 1000;
// Queued tones are written up to this far ahead, so that a long tune (the winner's siren) costs
// a wake-up every few hundred milliseconds; the buffer holds that and the lead.
constexpr std::int64_t kAheadFrames = kSoundSampleRate * 400 / 1000;
constexpr unsigned kBufferMicroseconds = 500'000;
// After this much silence behind the last tone the stream pauses.
constexpr std::int64_t kQuietFramesBeforePause = 3 * kSoundSampleRate;

// The library reports its troubles itself on the error stream; the sink reports them once.
void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}

snd_pcm_t* Pcm(void* device) {
  return static_cast<snd_pcm_t*>(device);
}

// Opened without waiting, so that a device in use by another program cannot hang the game.
// The device starts as soon as it has a slice, not once its buffer is full.
int OpenDevice(const std::string& name, snd_pcm_t*& pcm) {
  int result = snd_pcm_open(&pcm, name.c_str(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK);
  if (result < 0) return result;
  result = snd_pcm_nonblock(pcm, 0);
  if (result >= 0)
    result = snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 1,
                                kSoundSampleRate, 1, kBufferMicroseconds);
  snd_pcm_sw_params_t* software = nullptr;
  if (result >= 0) result = snd_pcm_sw_params_malloc(&software);
  if (result >= 0) {
    result = snd_pcm_sw_params_current(pcm, software);
    if (result >= 0) result = snd_pcm_sw_params_set_start_threshold(pcm, software, kSliceFrames);
    if (result >= 0) result = snd_pcm_sw_params(pcm, software);
    snd_pcm_sw_params_free(software);
  }
  return result;
}

}  // namespace

SoundSink::SoundSink(std::optional<std::string> device, int speed)
    : deviceName_(std::move(device)), frames_(kSoundSampleRate, speed) {}

SoundSink::~SoundSink() {
  Stop();
}

void SoundSink::Start(const TickClock& clock) {
  if (!deviceName_ || thread_.joinable()) return;
  {
    const std::lock_guard lock(mutex_);
    clock_.emplace(clock);
  }
  thread_ = std::thread([this] { Run(); });
  // Named, so that a look at the process's threads finds the sound.
  pthread_setname_np(thread_.native_handle(), "torvelik-sound");
}

void SoundSink::Play(const Tone& tone) {
  const std::lock_guard lock(mutex_);
  if (!thread_.joinable() || trouble_ || stopping_) return;
  if (streaming_) {
    // The program's clock stands at the end of its last wait, which may lie a little behind
    // the sink's: a tone after a rest then starts late rather than lose its start, and the
    // stream with it, by no more than the lead in all.
    const bool sounding = !queue_.empty() && EndOf(queue_.back()) > written_;
    const std::int64_t late = written_ - Position(tone.start);
    if (!sounding && late > 0) {
      const std::int64_t shift = std::min(late, kLeadFrames - shifted_);
      anchorFrame_ += shift;
      shifted_ += shift;
    }
  }
  queue_.push_back(tone);
  // A running stream takes the tone at its next wake-up, in time.
  if (!streaming_) changed_.notify_all();
}

void SoundSink::Hold(bool held, Monotonic::time_point at) {
  std::unique_lock lock(mutex_);
  if (!clock_) return;
  if (held) {
    clock_->Hold(at);
  } else {
    clock_->Release(at);
  }
  held_ = held;
  changed_.notify_all();
  // The program may be stopped right after this (Ctrl-Z): the device must be silent by then.
  if (held)
    changed_.wait(lock, [this] { return silenced_ || !streaming_ || trouble_ || stopping_; });
}

void SoundSink::Finish() {
  std::unique_lock lock(mutex_);
  if (!thread_.joinable()) return;
  finishing_ = true;
  changed_.notify_all();
  changed_.wait(lock, [this] { return !finishing_ || trouble_ || stopping_; });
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
  const int result = OpenDevice(*deviceName_, pcm);
  if (result < 0) {
    if (pcm != nullptr) snd_pcm_close(pcm);
    const std::lock_guard lock(mutex_);
    Fail(snd_strerror(result));
    return false;
  }
  device_ = pcm;
  return true;
}

void SoundSink::Fail(std::string trouble) {
  trouble_ = std::move(trouble);
  queue_.clear();
  changed_.notify_all();
}

void SoundSink::Run() {
  if (!Open()) return;
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    if (!streaming_) {
      // Paused: nothing to play, so the thread sleeps until a tone comes.
      changed_.wait(lock, [this] { return stopping_ || finishing_ || !queue_.empty(); });
      if (stopping_) break;
      if (queue_.empty()) {
        finishing_ = false;
        changed_.notify_all();
        continue;
      }
      StartStream();
    }
    if (held_) {
      // Paused, the device goes on where it stopped; a device that cannot pause loses what it
      // held.
      lock.unlock();
      const bool paused = snd_pcm_pause(Pcm(device_), 1) == 0;
      if (!paused) snd_pcm_drop(Pcm(device_));
      lock.lock();
      silenced_ = true;
      changed_.notify_all();
      changed_.wait(lock, [this] { return !held_ || stopping_; });
      silenced_ = false;
      if (stopping_) break;
      if (paused) {
        snd_pcm_pause(Pcm(device_), 0);
      } else {
        snd_pcm_prepare(Pcm(device_));
        Restart();
      }
      continue;
    }
    const std::int64_t due = Due();
    std::int64_t until = due;
    if (!queue_.empty()) {
      const std::int64_t queueEnd = EndOf(queue_.back());
      until = std::max(due, finishing_ ? queueEnd : std::min(queueEnd, due + kAheadFrames));
    }
    if (!WriteUntil(lock, until)) break;
    DropTonesEndedBy(due - kLeadFrames);
    const bool allWritten = queue_.empty() || written_ >= EndOf(queue_.back());
    const bool quiet = queue_.empty() && written_ - lastToneEnd_ >= kQuietFramesBeforePause;
    if ((finishing_ && allWritten) || quiet) {
      queue_.clear();
      Drain(lock);
      if (finishing_) {
        finishing_ = false;
        changed_.notify_all();
      }
      continue;
    }
    // Next when the device is down to its lead.
    const auto ahead = std::chrono::microseconds((written_ - due) * 1'000'000 / kSoundSampleRate);
    changed_.wait_for(lock, std::max<Monotonic::duration>(kWakePeriod, ahead),
                      [this] { return stopping_ || held_ || finishing_; });
  }
  lock.unlock();
  snd_pcm_drop(Pcm(device_));
  snd_pcm_close(Pcm(device_));
  device_ = nullptr;
}

// The stream starts with the first tone in the queue, behind the lead and the margin in silence.
void SoundSink::StartStream() {
  streaming_ = true;
  anchorTime_ = queue_.front().start;
  anchorFrame_ = kLeadFrames + kMarginFrames;
  written_ = 0;
  lastToneEnd_ = 0;
  shifted_ = 0;
  snd_pcm_prepare(Pcm(device_));
}

// The frame up to which samples should be written now.
std::int64_t SoundSink::Due() const {
  return Position(clock_->Now(Monotonic::now())) - kMarginFrames;
}

std::int64_t SoundSink::Position(SubTicks time) const {
  return time >= anchorTime_ ? anchorFrame_ + frames_.FrameAt(time - anchorTime_)
                             : anchorFrame_ - frames_.FrameAt(anchorTime_ - time);
}

// The device is empty: it ran dry, or it was stopped for a hold because it cannot pause. It
// starts again from what should sound now: what it lost is written again (the tones stay queued
// until they have sounded), and what the clock has left behind is skipped.
void SoundSink::Restart() {
  written_ = Due() - kLeadFrames;
}

// Writes the stream up to `due` in slices; the lock is held except while samples go to the
// device.
bool SoundSink::WriteUntil(std::unique_lock<std::mutex>& lock, std::int64_t due) {
  while (written_ < due && !stopping_ && !held_) {
    const long count = Render(due);
    lock.unlock();
    bool ranDry = false;
    const bool ok = Write(slice_.data(), count, ranDry);
    lock.lock();
    if (!ok) {
      Fail(_("the sound device went away"));
      return false;
    }
    if (ranDry) {
      Restart();
    } else {
      written_ += count;
    }
  }
  return true;
}

void SoundSink::DropTonesEndedBy(std::int64_t frame) {
  while (!queue_.empty() && EndOf(queue_.front()) <= frame) {
    lastToneEnd_ = EndOf(queue_.front());
    queue_.pop_front();
  }
}

// Fills the slice with the stream from `written_` on, at most up to `due`. Returns the number of
// frames.
long SoundSink::Render(std::int64_t due) {
  long count = 0;
  while (count < kSliceFrames && written_ + count < due) {
    const std::int64_t at = written_ + count;
    const auto tone =
        std::find_if(queue_.begin(), queue_.end(), [&](const Tone& t) { return EndOf(t) > at; });
    int frequency = kSilentFrequency;
    std::int64_t until = due;
    if (tone != queue_.end()) {
      const std::int64_t start = Position(tone->start);
      if (start > at) {
        until = std::min(until, start);
      } else {
        frequency = tone->frequency;
        until = std::min(until, EndOf(*tone));
      }
    }
    const auto length = static_cast<long>(std::min<std::int64_t>(until - at, kSliceFrames - count));
    wave_.Render(frequency, std::span(slice_.data() + count, static_cast<std::size_t>(length)));
    count += length;
  }
  return count;
}

void SoundSink::Drain(std::unique_lock<std::mutex>& lock) {
  streaming_ = false;
  lock.unlock();
  snd_pcm_drain(Pcm(device_));
  lock.lock();
}

// After an under-run the device is made ready again and the rest is left unwritten: the caller
// starts the stream again where the clock is.
bool SoundSink::Write(const std::int16_t* samples, long frames, bool& ranDry) {
  while (frames > 0) {
    const snd_pcm_sframes_t done =
        snd_pcm_writei(Pcm(device_), samples, static_cast<snd_pcm_uframes_t>(frames));
    if (done == -EPIPE) {
      ranDry = true;
      return snd_pcm_recover(Pcm(device_), static_cast<int>(done), 1) >= 0;
    }
    if (done < 0 && snd_pcm_recover(Pcm(device_), static_cast<int>(done), 1) < 0) return false;
    if (done < 0) continue;
    samples += done;
    frames -= done;
  }
  return true;
}
