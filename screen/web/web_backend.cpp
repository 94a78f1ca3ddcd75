#include "screen/web/web_backend.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <iterator>
#include <string>

#include "screen/cells.h"
#include "screen/console.h"
#include "screen/cp437.h"
#include "screen/key.h"
#include "screen/pc_timer.h"

extern "C" {
void torvelik_open(bool mute, const std::uint32_t* unicodeOfCode, const char* const* keyNames,
                   const int* keyNumbers, int keyCount, int keyBufferSize, int restFrequency,
                   double blinkHalfPeriodMs, double cursorBlinkHalfPeriodMs);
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

using Monotonic = TickClock::Monotonic;
using Milliseconds = std::chrono::duration<double, std::milli>;

constexpr double kWaitForever = -1;
// A key as the page passes it: a character code, or this plus an extended code.
constexpr int kExtendedKey = 0x100;
constexpr int kNoKey = -1;

constexpr int PageKeyNumber(Key key) {
  return key.kind == Key::Kind::Extended ? kExtendedKey + key.code : key.code;
}

constexpr Key FunctionKey(int number) {
  return Key::Extended(static_cast<std::uint8_t>(kF1 + number - 1));
}

// The keys the PC reports with codes of their own, by the browser's names for them. F5 is
// missing on purpose: it reloads the page, and like F11, F12 and every Ctrl, Cmd or Alt
// combination it stays the browser's. So is Tab, with or without Shift: it moves the focus
// between the screen and the page's buttons, so that a keyboard can always leave the game.
struct NamedKey {
  const char* name;
  Key key;
};
constexpr NamedKey kNamedKeys[] = {
    {"Backspace", Key::Char(kBackspace)},
    {"Enter", Key::Char(kEnter)},
    {"Escape", Key::Char(kEscape)},
    {"Home", Key::Extended(kHome)},
    {"ArrowUp", Key::Extended(kUp)},
    {"PageUp", Key::Extended(kPgUp)},
    {"ArrowLeft", Key::Extended(kLeft)},
    {"ArrowRight", Key::Extended(kRight)},
    {"End", Key::Extended(kEnd)},
    {"ArrowDown", Key::Extended(kDown)},
    {"PageDown", Key::Extended(kPgDn)},
    {"Insert", Key::Extended(kInsert)},
    {"Delete", Key::Extended(kDelete)},
    {"F1", FunctionKey(1)},
    {"F2", FunctionKey(2)},
    {"F3", FunctionKey(3)},
    {"F4", FunctionKey(4)},
    {"F6", FunctionKey(6)},
    {"F7", FunctionKey(7)},
    {"F8", FunctionKey(8)},
    {"F9", FunctionKey(9)},
    {"F10", FunctionKey(10)},
};
constexpr int kNamedKeyCount = static_cast<int>(std::size(kNamedKeys));

// The page's milliseconds as a moment of the program's clock and back, to the nearest nanosecond
// both ways: a deadline handed to the page and read back from it is the same moment.
Monotonic::time_point PageMoment(double ms) {
  return Monotonic::time_point(std::chrono::round<Monotonic::duration>(Milliseconds(ms)));
}

double PageMilliseconds(Monotonic::time_point moment) {
  return Milliseconds(moment.time_since_epoch()).count();
}

}  // namespace

void WebBackend::Open() {
  std::array<std::uint32_t, 256> unicodeOfCode{};
  for (int code = 0; code < 256; ++code)
    unicodeOfCode[code] = Cp437ToUnicode(static_cast<std::uint8_t>(code));
  std::array<const char*, kNamedKeyCount> keyNames{};
  std::array<int, kNamedKeyCount> keyNumbers{};
  for (int i = 0; i < kNamedKeyCount; ++i) {
    keyNames[i] = kNamedKeys[i].name;
    keyNumbers[i] = PageKeyNumber(kNamedKeys[i].key);
  }
  torvelik_open(settings_.mute, unicodeOfCode.data(), keyNames.data(), keyNumbers.data(),
                kNamedKeyCount, static_cast<int>(kKeyBufferSize), kSilentFrequency,
                Milliseconds(kBlinkHalfPeriod).count(),
                Milliseconds(kCursorBlinkHalfPeriod).count());
  clock_.emplace(PageMoment(torvelik_now_ms()), SubTicksSinceMidnight(), settings_.speed);
}

void WebBackend::Close() {}

SubTicks WebBackend::Now() {
  return clock_ ? clock_->Position() : 0;
}

SubTicks WebBackend::PageTime() const {
  return clock_->Now(PageMoment(torvelik_now_ms()));
}

void WebBackend::WaitUntil(SubTicks when) {
  while (PageTime() < when) torvelik_wait(PageMilliseconds(clock_->TimeOf(when)), false);
  clock_->WaitedUntil(when);
}

void WebBackend::Idle() {
  if (!torvelik_has_key()) torvelik_wait(kWaitForever, true);
  clock_->WaitedForKey(PageMoment(torvelik_now_ms()));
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
    keys += std::to_string(PageKeyNumber(key.key)) + '\t';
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
  const double startMs = PageMilliseconds(clock_->TimeOf(tone.start));
  const double lengthMs = PageMilliseconds(clock_->TimeOf(tone.start + tone.length)) - startMs;
  torvelik_tone(tone.frequency, startMs, lengthMs, static_cast<double>(tone.start),
                static_cast<double>(tone.length));
}

void WebBackend::WaitForRestart() {
  torvelik_wait_for_restart();
}

void WebBackend::ShowNotice(const char* text) {
  torvelik_notice(text);
}
