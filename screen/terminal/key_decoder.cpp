#include "screen/terminal/key_decoder.h"

#include <ncurses.h>

#include <string_view>
#include <utility>

#include "screen/cp437.h"

namespace {

constexpr std::uint32_t kCtrlC = 3;
constexpr std::uint32_t kCtrlZ = 26;
constexpr std::uint32_t kDel = 127;
constexpr std::uint32_t kLineFeed = 10;
constexpr std::uint8_t kCtrlAt = 3;  // NUL typed: the PC gives extended code 3
constexpr std::uint8_t kShiftTab = 15;
constexpr std::uint8_t kF11 = 133;
constexpr std::uint8_t kF12 = 134;

// An escape sequence curses did not know: its bytes arrive one by one after the Escape.
constexpr std::uint32_t kCsiIntroducer = '[';
constexpr std::uint32_t kSs3Introducer = 'O';

InputEvent KeyEvent(Key key) {
  return InputEvent{InputEvent::Kind::Key, key};
}

Key KeyOfCursesCode(std::uint32_t code) {
  switch (code) {
    case KEY_UP:
      return Key::Extended(kUp);
    case KEY_DOWN:
      return Key::Extended(kDown);
    case KEY_LEFT:
      return Key::Extended(kLeft);
    case KEY_RIGHT:
      return Key::Extended(kRight);
    // The VT220 editing keypad has Find and Select where the PC has Home and End.
    case KEY_HOME:
    case KEY_FIND:
    case KEY_A1:
      return Key::Extended(kHome);
    case KEY_END:
    case KEY_SELECT:
    case KEY_C1:
      return Key::Extended(kEnd);
    case KEY_PPAGE:
    case KEY_A3:
      return Key::Extended(kPgUp);
    case KEY_NPAGE:
    case KEY_C3:
      return Key::Extended(kPgDn);
    case KEY_IC:
      return Key::Extended(kInsert);
    case KEY_DC:
      return Key::Extended(kDelete);
    case KEY_BACKSPACE:
      return Key::Char(kBackspace);
    case KEY_ENTER:
      return Key::Char(kEnter);
    case KEY_BTAB:
      return Key::Extended(kShiftTab);
    case KEY_F(11):
      return Key::Extended(kF11);
    case KEY_F(12):
      return Key::Extended(kF12);
    default:
      if (code >= static_cast<std::uint32_t>(KEY_F(1)) &&
          code <= static_cast<std::uint32_t>(KEY_F(10)))
        return Key::Extended(static_cast<std::uint8_t>(kF1 + (code - KEY_F(1))));
      return kUnknownKey;
  }
}

std::optional<Key> KeyOfCharacter(std::uint32_t ch) {
  if (ch == 0) return Key::Extended(kCtrlAt);
  if (ch == kDel) return Key::Char(kBackspace);
  if (ch == kLineFeed) return Key::Char(kEnter);
  if (ch < 32) return Key::Char(static_cast<std::uint8_t>(ch));
  const auto code = UnicodeToCp437(static_cast<char32_t>(ch));
  // Below 32 and at 127 the code page has pictures, but typing one must not act as a control key.
  if (!code || *code < 32 || *code == kDel) return std::nullopt;
  return Key::Char(*code);
}

Key KeyOfAltCharacter(std::uint32_t ch) {
  // The PC's scan codes of the letter and digit rows, which Alt+key delivers as extended codes.
  constexpr std::string_view kRows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
  constexpr std::uint8_t kRowStart[] = {16, 30, 44};
  if (ch >= 'A' && ch <= 'Z') ch += 'a' - 'A';
  for (int row = 0; row < 3; ++row) {
    const auto at = kRows[row].find(static_cast<char>(ch));
    if (ch < 128 && at != std::string_view::npos)
      return Key::Extended(static_cast<std::uint8_t>(kRowStart[row] + at));
  }
  if (ch >= '1' && ch <= '9') return Key::Extended(static_cast<std::uint8_t>(120 + (ch - '1')));
  if (ch == '0') return Key::Extended(129);
  return kUnknownKey;
}

}  // namespace

std::optional<CursesInput> KeyDecoder::Read(CursesInputSource& source) {
  if (pending_) return std::exchange(pending_, std::nullopt);
  return source.Read();
}

InputEvent KeyDecoder::Next(CursesInputSource& source) {
  const auto input = Read(source);
  if (!input) return {};
  if (input->isKeyCode) {
    if (input->value == static_cast<std::uint32_t>(KEY_RESIZE))
      return InputEvent{InputEvent::Kind::Resize, {}};
    return KeyEvent(KeyOfCursesCode(input->value));
  }
  switch (input->value) {
    case kEscape:
      return AfterEscape(source);
    case kCtrlC:
      return InputEvent{InputEvent::Kind::Interrupt, {}};
    case kCtrlZ:
      return InputEvent{InputEvent::Kind::Suspend, {}};
    default:
      if (const auto key = KeyOfCharacter(input->value)) return KeyEvent(*key);
      return {};
  }
}

// curses hands over a lone Escape only after its escape delay has passed without more input,
// and an unknown sequence at once with the rest of it. So whatever is already waiting belongs
// to this Escape.
InputEvent KeyDecoder::AfterEscape(CursesInputSource& source) {
  const auto next = Read(source);
  if (!next) return KeyEvent(Key::Char(kEscape));
  if (next->isKeyCode) {
    if (next->value == static_cast<std::uint32_t>(KEY_RESIZE)) {
      pending_ = next;
      return KeyEvent(Key::Char(kEscape));
    }
    return KeyEvent(kUnknownKey);  // Alt with a special key
  }
  if (next->value == kEscape) {
    // Two Escape presses in quick succession; the second one is judged on its own.
    pending_ = next;
    return KeyEvent(Key::Char(kEscape));
  }
  if (next->value == kCsiIntroducer || next->value == kSs3Introducer) {
    SkipSequenceRest(source, next->value);
    return KeyEvent(kUnknownKey);
  }
  return KeyEvent(KeyOfAltCharacter(next->value));
}

void KeyDecoder::SkipSequenceRest(CursesInputSource& source, std::uint32_t introducer) {
  if (introducer == kSs3Introducer) {
    Read(source);
    return;
  }
  // Parameters and intermediates run from 20h to 3Fh; the final byte ends the sequence. The
  // Linux console's "[[" function keys take one letter more.
  bool first = true;
  while (const auto input = Read(source)) {
    if (input->isKeyCode) {
      pending_ = input;
      return;
    }
    const std::uint32_t byte = input->value;
    if (first && byte == '[') {
      Read(source);
      return;
    }
    first = false;
    if (byte >= 0x40 && byte <= 0x7E) return;
    if (byte < 0x20 || byte > 0x7E) {
      pending_ = input;  // not part of the sequence
      return;
    }
  }
}
