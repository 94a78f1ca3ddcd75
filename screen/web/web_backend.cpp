#include "screen/web/web_backend.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "screen/cp437.h"
#include "screen/pc_timer.h"

extern "C" {
void torvelik_open(bool mute, const std::uint32_t* unicodeOfCode);
double torvelik_now_ms();
void torvelik_wait(double untilMs, bool forKey);
void torvelik_wait_for_restart();
int torvelik_take_key();
bool torvelik_has_key();
void torvelik_present(const Cell* cells, int row, int column, bool visible);
void torvelik_tone(int frequency, double startMs, double lengthMs, double start, double length);
void torvelik_notice(const char* text);
void torvelik_prompt(const char* keys, bool anyKey, bool textField, int textLength);
void torvelik_narrate(const char* text, int length, bool standing);
}

namespace {

constexpr double kSubTicksPerMs = kSubTicksPerSecond / 1000;
constexpr double kWaitForever = -1;
constexpr int kExtendedKey = 0x100;
constexpr int kNoKey = -1;

}  // namespace

void WebBackend::Open() {
  std::array<std::uint32_t, 256> unicodeOfCode{};
  for (int code = 0; code < 256; ++code)
    unicodeOfCode[code] = Cp437ToUnicode(static_cast<std::uint8_t>(code));
  torvelik_open(settings_.mute, unicodeOfCode.data());
  startMs_ = torvelik_now_ms();
  startSubTicks_ = SubTicksSinceMidnight();
  now_ = startSubTicks_;
}

void WebBackend::Close() {}

SubTicks WebBackend::Now() {
  return now_;
}

SubTicks WebBackend::PageTime() const {
  const double elapsed = torvelik_now_ms() - startMs_;
  if (elapsed <= 0) return startSubTicks_;
  return startSubTicks_ + static_cast<SubTicks>(elapsed * settings_.speed * kSubTicksPerMs);
}

double WebBackend::TimeOf(SubTicks when) const {
  if (when <= startSubTicks_) return startMs_;
  // Rounded up a little, so that Now() at that moment has reached `when`.
  return startMs_ +
         static_cast<double>(when - startSubTicks_) / (settings_.speed * kSubTicksPerMs) + 1e-3;
}

void WebBackend::WaitUntil(SubTicks when) {
  while (PageTime() < when) torvelik_wait(TimeOf(when), false);
  // To the end of the wait, however late the page woke up: later delays stay on the tick grid.
  now_ = std::max(now_, when);
}

void WebBackend::Idle() {
  if (!torvelik_has_key()) torvelik_wait(kWaitForever, true);
  now_ = std::max(now_, PageTime());
}

std::optional<Key> WebBackend::NextKey() {
  const int key = torvelik_take_key();
  if (key == kNoKey) return std::nullopt;
  if (key >= kExtendedKey) return Key::Extended(static_cast<std::uint8_t>(key - kExtendedKey));
  return Key::Char(static_cast<std::uint8_t>(key));
}

void WebBackend::Present(const ScreenCells& cells, const CursorState& cursor) {
  torvelik_present(cells.data(), cursor.row, cursor.column, cursor.visible);
}

void WebBackend::ShowPrompt(const Prompt& prompt) {
  // One line a key: its code as NextKey takes it from the page, its name and its meaning.
  std::string keys;
  for (const PromptKey& key : prompt.keys) {
    const int code =
        key.key.kind == Key::Kind::Extended ? kExtendedKey + key.key.code : key.key.code;
    keys += std::to_string(code) + '\t';
    keys += key.name;
    keys += '\t';
    keys += key.meaning;
    keys += '\n';
  }
  torvelik_prompt(keys.c_str(), prompt.anyKey, prompt.textField, prompt.textLength);
}

void WebBackend::Narrate(std::string_view text, Narration kind) {
  torvelik_narrate(text.data(), static_cast<int>(text.size()), kind == Narration::Standing);
}

void WebBackend::SoundTone(const Tone& tone) {
  const double startMs = TimeOf(tone.start);
  const double lengthMs = TimeOf(tone.start + tone.length) - startMs;
  torvelik_tone(tone.frequency, startMs, lengthMs, static_cast<double>(tone.start),
                static_cast<double>(tone.length));
}

void WebBackend::WaitForRestart() {
  torvelik_wait_for_restart();
}

void WebBackend::ShowNotice(const char* text) {
  torvelik_notice(text);
}
