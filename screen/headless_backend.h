#pragma once

#include <deque>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "screen/backend.h"

// Thrown when the program waits for a key and the script has none left.
class KeysExhausted : public std::runtime_error {
 public:
  KeysExhausted()
      : std::runtime_error("the program waits for a key, but the key script is empty") {}
};

// A back end without a terminal: its clock moves only when the program waits, keys come from a
// script, tones are written to a log, and the screen is read through the console itself.
class HeadlessBackend : public Backend {
 public:
  // Noon, so that a seed taken from the clock is not zero.
  static constexpr SubTicks kNoon = kTicksPerDay / 2 * kSubTicksPerTick;

  explicit HeadlessBackend(bool color = true, SubTicks start = kNoon)
      : color_(color), now_(start) {}

  // Keys available from the start, in order.
  void Type(std::initializer_list<Key> keys);
  // Each character of text as one key.
  void Type(std::string_view text);
  // A key that arrives at the given clock time (keys must be scripted in time order).
  void TypeAt(SubTicks when, Key key);
  std::size_t KeysLeft() const { return keys_.size(); }

  // The next calls of Random() return these values, in order.
  void ForceRandom(std::initializer_list<double> values);
  std::size_t ForcedRandomLeft() const { return randoms_.size(); }

  // A prompt as the program showed it: the names of its keys, in order.
  struct ShownPrompt {
    std::vector<std::string> keys;
    bool anyKey = false;
    bool textField = false;
    bool operator==(const ShownPrompt&) const = default;
  };
  // Every prompt shown, in order; the last one is in force.
  const std::vector<ShownPrompt>& PromptLog() const { return prompts_; }
  // From now on the program's words are put together and kept (see Backend::Narrating).
  void RecordNarration() { narrating_ = true; }
  // Every event told in words, in order, and the standing last told.
  const std::vector<std::string>& Events() const { return events_; }
  const std::string& Standing() const { return standing_; }
  void ClearEvents() { events_.clear(); }

  const std::vector<Tone>& ToneLog() const { return tones_; }
  void ClearToneLog() { tones_.clear(); }

  int OpenCount() const { return opened_; }
  int CloseCount() const { return closed_; }
  int PresentCount() const { return presents_; }
  // The cursor as last shown to the user.
  const CursorState& ShownCursor() const { return shownCursor_; }
  SubTicks FinishedTonesAt() const { return finishedTonesAt_; }

  void Open() override { ++opened_; }
  void Close() override { ++closed_; }
  bool HasColor() const override { return color_; }
  SubTicks Now() override { return now_; }
  void WaitUntil(SubTicks when) override;
  void Idle() override;
  std::optional<Key> NextKey() override;
  void Present(const ScreenCells&, const CursorState& cursor) override {
    ++presents_;
    shownCursor_ = cursor;
  }
  void ShowPrompt(const Prompt& prompt) override;
  bool Narrating() const override { return narrating_; }
  void Narrate(std::string_view text, Narration kind) override;
  void SoundTone(const Tone& tone) override { tones_.push_back(tone); }
  void FinishTones() override { finishedTonesAt_ = now_; }
  std::optional<double> ForcedRandom() override;

 private:
  struct ScriptedKey {
    SubTicks when;
    Key key;
  };

  bool color_;
  SubTicks now_;
  std::deque<ScriptedKey> keys_;
  std::deque<double> randoms_;
  std::vector<Tone> tones_;
  std::vector<ShownPrompt> prompts_;
  std::vector<std::string> events_;
  std::string standing_;
  bool narrating_ = false;
  int opened_ = 0;
  int closed_ = 0;
  int presents_ = 0;
  CursorState shownCursor_{};
  SubTicks finishedTonesAt_ = 0;
};
