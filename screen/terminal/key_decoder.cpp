#include "screen/terminal/key_decoder.h"

#include <utility>

#include "screen/cp437.h"
#include "screen/utf8.h"

namespace {

constexpr unsigned char kNul = 0;
constexpr unsigned char kCtrlC = 3;
constexpr unsigned char kCtrlZ = 26;
constexpr unsigned char kDel = 127;
constexpr unsigned char kLineFeed = 10;
constexpr std::uint8_t kCtrlAt = 3;  // NUL typed: the PC gives extended code 3
// Far longer than any key or mouse report; a sequence that goes on is broken off here, so that
// endless parameter bytes never pile up.
constexpr std::size_t kLongestSequence = 64;

InputEvent KeyEvent(Key key) {
  return InputEvent{InputEvent::Kind::Key, key};
}

std::string Esc(const char* rest) {
  return std::string("\x1b") + rest;
}

// Application keypad mode, which the terminal enters with the keypad transmit string: the
// keypad sends these whatever the terminal description calls them (often the corners of a
// cursor pad), and they are the digits, Enter and signs printed on the keys.
std::vector<KeySequence> KeypadKeys() {
  std::vector<KeySequence> keys;
  for (char digit = '0'; digit <= '9'; ++digit)
    keys.push_back({Esc("O") + static_cast<char>('p' + (digit - '0')),
                    Key::Char(static_cast<std::uint8_t>(digit))});
  for (const auto& [final, ch] :
       {std::pair{'M', '\r'}, std::pair{'j', '*'}, std::pair{'k', '+'}, std::pair{'l', ','},
        std::pair{'m', '-'}, std::pair{'n', '.'}, std::pair{'o', '/'}, std::pair{'X', '='}})
    keys.push_back({Esc("O") + final, Key::Char(static_cast<std::uint8_t>(ch))});
  return keys;
}

// What terminals send in either cursor key mode, for those whose description falls short.
std::vector<KeySequence> CommonKeys() {
  std::vector<KeySequence> keys = {
      {Esc("[A"), Key::Extended(kUp)},       {Esc("OA"), Key::Extended(kUp)},
      {Esc("[B"), Key::Extended(kDown)},     {Esc("OB"), Key::Extended(kDown)},
      {Esc("[D"), Key::Extended(kLeft)},     {Esc("OD"), Key::Extended(kLeft)},
      {Esc("[C"), Key::Extended(kRight)},    {Esc("OC"), Key::Extended(kRight)},
      {Esc("[H"), Key::Extended(kHome)},     {Esc("OH"), Key::Extended(kHome)},
      {Esc("[1~"), Key::Extended(kHome)},    {Esc("[7~"), Key::Extended(kHome)},
      {Esc("[F"), Key::Extended(kEnd)},      {Esc("OF"), Key::Extended(kEnd)},
      {Esc("[4~"), Key::Extended(kEnd)},     {Esc("[8~"), Key::Extended(kEnd)},
      {Esc("[5~"), Key::Extended(kPgUp)},    {Esc("[6~"), Key::Extended(kPgDn)},
      {Esc("[2~"), Key::Extended(kInsert)},  {Esc("[3~"), Key::Extended(kDelete)},
      {Esc("[Z"), Key::Extended(kShiftTab)}, {Esc("[23~"), Key::Extended(kF11)},
      {Esc("[24~"), Key::Extended(kF12)},
  };
  // F1 to F10: xterm's SS3 forms, the VT220's numbers and the Linux console's letters.
  const char* const numbers[] = {"11", "12", "13", "14", "15", "17", "18", "19", "20", "21"};
  for (int i = 0; i < 10; ++i) {
    const Key key = Key::Extended(static_cast<std::uint8_t>(kF1 + i));
    keys.push_back({Esc("[") + numbers[i] + "~", key});
    if (i < 4) keys.push_back({Esc("O") + static_cast<char>('P' + i), key});
    if (i < 5) keys.push_back({Esc("[[") + static_cast<char>('A' + i), key});
  }
  return keys;
}

Key KeyOfAltCharacter(unsigned char ch) {
  // The PC's scan codes of the letter and digit rows, which Alt+key delivers as extended codes.
  constexpr std::string_view kRows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
  constexpr std::uint8_t kRowStart[] = {16, 30, 44};
  if (ch >= 'A' && ch <= 'Z') ch += 'a' - 'A';
  for (int row = 0; row < 3; ++row) {
    const auto at = kRows[row].find(static_cast<char>(ch));
    if (at != std::string_view::npos)
      return Key::Extended(static_cast<std::uint8_t>(kRowStart[row] + at));
  }
  if (ch >= '1' && ch <= '9') return Key::Extended(static_cast<std::uint8_t>(120 + (ch - '1')));
  if (ch == '0') return Key::Extended(129);
  return kUnknownKey;
}

InputEvent EventOfAsciiByte(unsigned char byte) {
  switch (byte) {
    case kNul:
      return KeyEvent(Key::Extended(kCtrlAt));
    case kCtrlC:
      return InputEvent{InputEvent::Kind::Interrupt, {}};
    case kCtrlZ:
      return InputEvent{InputEvent::Kind::Suspend, {}};
    case kDel:
      return KeyEvent(Key::Char(kBackspace));
    case kLineFeed:
      return KeyEvent(Key::Char(kEnter));
    default:
      return KeyEvent(Key::Char(byte));
  }
}

bool IsByteIn(std::string_view bytes, std::size_t at, unsigned char low, unsigned char high) {
  const auto byte = static_cast<unsigned char>(bytes[at]);
  return byte >= low && byte <= high;
}

}  // namespace

// What the bytes at the front of the input make: an event, nothing (bytes skipped), or not yet
// anything, since more bytes may belong to them.
struct KeyDecoder::Match {
  enum class Kind : std::uint8_t { Event, Skip, Unfinished, Unknown };
  Kind kind;
  std::size_t length = 0;
  InputEvent event{};

  static Match Of(std::size_t length, InputEvent event) { return {Kind::Event, length, event}; }
  static Match Of(std::size_t length, Key key) { return Of(length, KeyEvent(key)); }
  static Match Skip(std::size_t length) { return {Kind::Skip, length, {}}; }
  static Match Unfinished() { return {Kind::Unfinished}; }
  // Not in the table of known sequences (only while matching against it).
  static Match Unknown() { return {Kind::Unknown}; }
};

KeyDecoder::KeyDecoder(KeyDecoderSettings settings)
    : escapeDelay_(settings.escapeDelay), singleByteCharset_(settings.singleByteCharset) {
  sequences_ = KeypadKeys();
  for (auto& key : settings.terminalKeys)
    if (key.bytes.size() > 1 && key.bytes[0] == kEscape) sequences_.push_back(std::move(key));
  for (auto& key : CommonKeys()) sequences_.push_back(std::move(key));
}

void KeyDecoder::Feed(std::string_view bytes, Time now) {
  if (bytes.empty()) return;
  pending_.erase(0, start_);
  start_ = 0;
  pending_.append(bytes);
  lastFeed_ = now;
}

InputEvent KeyDecoder::Next(Time now) {
  waiting_ = false;
  while (start_ < pending_.size()) {
    const std::string_view rest = std::string_view(pending_).substr(start_);
    Match match = MatchAt(rest);
    if (match.kind == Match::Kind::Unfinished) {
      if (now - lastFeed_ < escapeDelay_) {
        waiting_ = true;
        return {};
      }
      // Nothing more came in time. A lone Escape is the key; the rest of a sequence cut short
      // is still no Escape, and a character cut short is a bad byte.
      if (rest[0] != kEscape) {
        match = Match::Skip(1);
      } else if (rest.size() == 1 || (rest.size() == 2 && rest[1] == kEscape)) {
        match = Match::Of(1, Key::Char(kEscape));
      } else if (rest.starts_with("\x1b[M") || rest.starts_with("\x1b[<")) {
        match = Match::Skip(rest.size());
      } else {
        match = Match::Of(rest.size(), kUnknownKey);
      }
    }
    start_ += match.length;
    if (match.kind == Match::Kind::Event) return match.event;
  }
  pending_.clear();
  start_ = 0;
  return {};
}

std::optional<KeyDecoder::Time> KeyDecoder::Deadline() const {
  if (!waiting_) return std::nullopt;
  return lastFeed_ + escapeDelay_;
}

KeyDecoder::Match KeyDecoder::MatchAt(std::string_view bytes) const {
  const auto first = static_cast<unsigned char>(bytes[0]);
  if (first == kEscape) return MatchEscape(bytes);
  if (first < 0x80) return Match::Of(1, EventOfAsciiByte(first));
  return MatchCharacter(bytes);
}

KeyDecoder::Match KeyDecoder::MatchEscape(std::string_view bytes) const {
  if (bytes.size() == 1) return Match::Unfinished();
  const auto second = static_cast<unsigned char>(bytes[1]);

  if (second == kEscape) {
    if (bytes.size() == 2) return Match::Unfinished();
    // Alt with a special key, as rxvt sends it; otherwise Escape pressed twice.
    if (bytes[2] != '[' && bytes[2] != 'O') return Match::Of(1, Key::Char(kEscape));
    const Match inner = MatchEscape(bytes.substr(1));
    if (inner.kind == Match::Kind::Unfinished) return inner;
    if (inner.kind == Match::Kind::Skip) return Match::Skip(1 + inner.length);  // a mouse report
    return Match::Of(1 + inner.length, kUnknownKey);
  }

  // A mouse report in the X10 form: three bytes of button and position follow, any values.
  if (bytes.starts_with("\x1b[M")) return bytes.size() < 6 ? Match::Unfinished() : Match::Skip(6);

  if (const Match known = MatchKnownSequence(bytes); known.kind != Match::Kind::Unknown)
    return known;

  if (second == '[') {
    // The Linux console's function keys take one letter after a second bracket.
    if (bytes.size() > 2 && bytes[2] == '[')
      return bytes.size() < 4 ? Match::Unfinished() : Match::Of(4, kUnknownKey);
    // Parameters and intermediates run from 20h to 3Fh; the final byte ends the sequence.
    std::size_t end = 2;
    while (end < bytes.size() && end < kLongestSequence && IsByteIn(bytes, end, 0x20, 0x3F)) ++end;
    if (end == bytes.size()) return Match::Unfinished();
    // Any other byte breaks the sequence off and begins the next key.
    if (!IsByteIn(bytes, end, 0x40, 0x7E)) return Match::Of(end, kUnknownKey);
    const char final = bytes[end];
    // Mouse reports in the SGR form (with "<") and the urxvt form (numbers, ending in M).
    if ((final == 'M' && end > 2) || (final == 'm' && bytes[2] == '<')) return Match::Skip(end + 1);
    return Match::Of(end + 1, kUnknownKey);
  }
  if (second == 'O') {
    // Some terminals put a modifier number between the O and the final byte.
    std::size_t end = 2;
    while (end < bytes.size() && end < kLongestSequence && IsByteIn(bytes, end, 0x30, 0x3F)) ++end;
    if (end == bytes.size()) return Match::Unfinished();
    if (!IsByteIn(bytes, end, 0x40, 0x7E)) return Match::Of(end, kUnknownKey);
    return Match::Of(end + 1, kUnknownKey);
  }

  // Alt means nothing to these two; they still interrupt and suspend.
  if (second == kCtrlC || second == kCtrlZ) return Match::Skip(1);
  if (second < 0x80) return Match::Of(2, KeyOfAltCharacter(second));
  const Match character = MatchCharacter(bytes.substr(1));
  if (character.kind == Match::Kind::Unfinished) return character;
  return Match::Of(1 + character.length, kUnknownKey);  // Alt with a letter beyond ASCII
}

KeyDecoder::Match KeyDecoder::MatchKnownSequence(std::string_view bytes) const {
  bool longerOneFits = false;
  for (const auto& sequence : sequences_) {
    if (bytes.starts_with(sequence.bytes)) return Match::Of(sequence.bytes.size(), sequence.key);
    if (sequence.bytes.size() > bytes.size() && std::string_view(sequence.bytes).starts_with(bytes))
      longerOneFits = true;
  }
  return longerOneFits ? Match::Unfinished() : Match::Unknown();
}

// A character of 80h and above, in UTF-8 or in the user's single-byte character set. One that
// the code page lacks, or one of the pictures the code page shows for control codes, is typed
// as nothing: a picture must not act as a control key.
KeyDecoder::Match KeyDecoder::MatchCharacter(std::string_view bytes) const {
  const auto lead = static_cast<unsigned char>(bytes[0]);
  std::size_t length = 1;
  char32_t ch = 0;
  if (singleByteCharset_) {
    ch = (*singleByteCharset_)[lead - 0x80];
    if (ch == 0) return Match::Skip(1);
  } else {
    const Utf8Character decoded = DecodeUtf8(bytes);
    if (decoded.kind == Utf8Character::Kind::Unfinished) return Match::Unfinished();
    if (decoded.kind == Utf8Character::Kind::Invalid) return Match::Skip(1);
    length = decoded.length;
    ch = decoded.ch;
  }
  const auto code = UnicodeToCp437(ch);
  if (!code || *code < 32) return Match::Skip(length);
  return Match::Of(length, Key::Char(*code));
}
