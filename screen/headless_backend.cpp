/*
 * Plays the user from a script: keys and random numbers wait in queues, and a key is handed out
 * once the simulated clock has reached its time. The clock moves only in WaitUntil and Idle, so a
 * run never really waits.
 */
#include "screen/headless_backend.h"

#include <algorithm>
#include <utility>

void HeadlessBackend::Type(std::initializer_list<Key> keys) {
  for (const Key& key : keys) keys_.push_back({0, key});
}

void HeadlessBackend::Type(std::string_view text) {
  for (char ch : text) keys_.push_back({0, Key::Char(static_cast<std::uint8_t>(ch))});
}

void HeadlessBackend::TypeAt(SubTicks when, Key key) {
  keys_.push_back({when, key});
}

void HeadlessBackend::ForceRandom(std::initializer_list<double> values) {
  randoms_.insert(randoms_.end(), values.begin(), values.end());
}

void HeadlessBackend::WaitUntil(SubTicks when) {
  // A time already past leaves the clock alone, so it never goes back.
  now_ = std::max(now_, when);
}

void HeadlessBackend::Idle() {
  // Without the exception WaitForKey would loop forever on an empty script.
  if (keys_.empty()) throw KeysExhausted();
  // Nothing happens until the next key arrives; a tick passes at least, as on the real clock.
  now_ = std::max(now_ + 1, keys_.front().when);
}

std::optional<Key> HeadlessBackend::NextKey() {
  // Only the front key is looked at: one with time 0 queued behind one due at 500 also waits until
  // 500.
  if (keys_.empty() || keys_.front().when > now_) return std::nullopt;
  const Key key = keys_.front().key;
  keys_.pop_front();
  return key;
}

void HeadlessBackend::ShowPrompt(const Prompt& prompt) {
  ShownPrompt shown{{}, prompt.anyKey, prompt.textField, prompt.textLength};
  for (const PromptKey& key : prompt.keys) shown.keys.emplace_back(key.name);
  prompts_.push_back(std::move(shown));
}

void HeadlessBackend::Narrate(std::string_view text, Narration kind) {
  if (kind == Narration::Standing) {
    standing_ = text;
  } else {
    events_.emplace_back(text);
  }
}

std::optional<double> HeadlessBackend::ForcedRandom() {
  if (randoms_.empty()) return std::nullopt;
  const double value = randoms_.front();
  randoms_.pop_front();
  return value;
}
