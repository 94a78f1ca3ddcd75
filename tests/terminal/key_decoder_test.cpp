#include "screen/terminal/key_decoder.h"

#include <gtest/gtest.h>
#include <ncurses.h>

#include <random>
#include <string>
#include <vector>

#include "tests/terminal/pty_terminal.h"

namespace {

using Kind = InputEvent::Kind;

// Real terminfo decoding: curses on a pseudo-terminal, typed into from the other end.
class DecodingPty {
 public:
  explicit DecodingPty(const char* term) : pty_(term) {}
  bool Ready() const { return pty_.Ready(); }

  std::vector<InputEvent> Decode() {
    std::vector<InputEvent> events;
    for (InputEvent event = decoder_.Next(pty_); event.kind != Kind::Nothing;
         event = decoder_.Next(pty_))
      events.push_back(event);
    return events;
  }

  std::vector<InputEvent> DecodeTyped(const std::string& bytes) {
    pty_.Type(bytes);
    return Decode();
  }

 private:
  PtyTerminal pty_;
  KeyDecoder decoder_;
};

InputEvent K(Key key) {
  return InputEvent{Kind::Key, key};
}
InputEvent Ext(std::uint8_t code) {
  return K(Key::Extended(code));
}
InputEvent Ch(std::uint8_t code) {
  return K(Key::Char(code));
}

std::string Describe(const std::vector<InputEvent>& events) {
  std::string text;
  for (const auto& e : events) {
    if (e.kind != Kind::Key) {
      text += "event" + std::to_string(static_cast<int>(e.kind)) + " ";
      continue;
    }
    text += (e.key.kind == Key::Kind::Extended ? "ext" : "chr") + std::to_string(e.key.code) + " ";
  }
  return text;
}

struct SequenceCase {
  const char* bytes;
  InputEvent expected;
};

struct TerminalCases {
  const char* term;
  std::vector<SequenceCase> keys;
};

// What each terminal sends for its keys once curses has put it in keypad mode.
const std::vector<TerminalCases>& SpecialKeys() {
  static const std::vector<TerminalCases> cases = {
      {"xterm", {{"\x1bOA", Ext(kUp)},         {"\x1bOB", Ext(kDown)},   {"\x1bOD", Ext(kLeft)},
                 {"\x1bOC", Ext(kRight)},      {"\x1bOH", Ext(kHome)},   {"\x1bOF", Ext(kEnd)},
                 {"\x1b[5~", Ext(kPgUp)},      {"\x1b[6~", Ext(kPgDn)},  {"\x1b[2~", Ext(kInsert)},
                 {"\x1b[3~", Ext(kDelete)},    {"\x1bOP", Ext(59)},      {"\x1bOQ", Ext(60)},
                 {"\x1bOR", Ext(61)},          {"\x1bOS", Ext(62)},      {"\x1b[15~", Ext(63)},
                 {"\x1b[17~", Ext(64)},        {"\x1b[18~", Ext(65)},    {"\x1b[19~", Ext(66)},
                 {"\x1b[20~", Ext(67)},        {"\x1b[21~", Ext(68)},    {"\x1bOM", Ch(kEnter)},
                 {"\x1bOw", Ext(kHome)},       {"\x7f", Ch(kBackspace)}, {"\x1b[Z", Ext(15)},
                 {"\x1b[1;5A", K(kUnknownKey)}}},
      {"vt220",
       {{"\x1b[A", Ext(kUp)},
        {"\x1b[B", Ext(kDown)},
        {"\x1b[D", Ext(kLeft)},
        {"\x1b[C", Ext(kRight)},
        {"\x1b[1~", Ext(kHome)},
        {"\x1b[4~", Ext(kEnd)},
        {"\x1b[5~", Ext(kPgUp)},
        {"\x1b[6~", Ext(kPgDn)},
        {"\x1b[2~", Ext(kInsert)},
        {"\x1b[3~", Ext(kDelete)},
        {"\x1bOP", Ext(59)},
        {"\x1bOS", Ext(62)},
        {"\x1b[17~", Ext(64)},
        {"\x1b[21~", Ext(68)},
        {"\x08", Ch(kBackspace)},
        {"\x7f", Ch(kBackspace)}}},
      {"rxvt",
       {{"\x1b[A", Ext(kUp)},
        {"\x1b[B", Ext(kDown)},
        {"\x1b[D", Ext(kLeft)},
        {"\x1b[C", Ext(kRight)},
        {"\x1b[7~", Ext(kHome)},
        {"\x1b[8~", Ext(kEnd)},
        {"\x1b[5~", Ext(kPgUp)},
        {"\x1b[6~", Ext(kPgDn)},
        {"\x1b[2~", Ext(kInsert)},
        {"\x1b[3~", Ext(kDelete)},
        {"\x1b[11~", Ext(59)},
        {"\x1b[14~", Ext(62)},
        {"\x1b[15~", Ext(63)},
        {"\x1b[21~", Ext(68)},
        {"\x1bOM", Ch(kEnter)},
        {"\x7f", Ch(kBackspace)}}},
      {"linux",
       {{"\x1b[A", Ext(kUp)},
        {"\x1b[B", Ext(kDown)},
        {"\x1b[D", Ext(kLeft)},
        {"\x1b[C", Ext(kRight)},
        {"\x1b[1~", Ext(kHome)},
        {"\x1b[4~", Ext(kEnd)},
        {"\x1b[5~", Ext(kPgUp)},
        {"\x1b[6~", Ext(kPgDn)},
        {"\x1b[2~", Ext(kInsert)},
        {"\x1b[3~", Ext(kDelete)},
        {"\x1b[[A", Ext(59)},
        {"\x1b[[E", Ext(63)},
        {"\x1b[17~", Ext(64)},
        {"\x1b[21~", Ext(68)},
        {"\x7f", Ch(kBackspace)}}},
  };
  return cases;
}

TEST(KeyDecoder, SpecialKeysOfEachTerminal) {
  for (const auto& terminal : SpecialKeys()) {
    DecodingPty pty(terminal.term);
    ASSERT_TRUE(pty.Ready()) << terminal.term;
    for (const auto& c : terminal.keys) {
      const auto events = pty.DecodeTyped(c.bytes);
      EXPECT_EQ(events, std::vector{c.expected})
          << terminal.term << " " << testing::PrintToString(std::string(c.bytes)) << " gave "
          << Describe(events);
    }
  }
}

TEST(KeyDecoder, CharactersAndControlKeys) {
  const SequenceCase cases[] = {
      {"a", Ch('a')},
      {"Z", Ch('Z')},
      {"9", Ch('9')},
      {"\xc3\xa9", Ch(130)},  // é
      {"\xc3\xbc", Ch(129)},  // ü
      {"\xc2\xbd", Ch(171)},  // ½
      {"\r", Ch(kEnter)},     // Return, Ctrl-M
      {"\n", Ch(kEnter)},     // Ctrl-J
      {"\t", Ch(kTab)},
      {"\x08", Ch(kBackspace)},
      {"\x7f", Ch(kBackspace)},
      {"\x01", Ch(1)},  // Ctrl-A, as on the PC
      {"\x03", InputEvent{Kind::Interrupt, {}}},
      {"\x1a", InputEvent{Kind::Suspend, {}}},
      {"\x1bx", Ext(45)},  // Alt+X
      {"\x1b"
       "1",
       Ext(120)},                    // Alt+1
      {"\x1b[99~", K(kUnknownKey)},  // a sequence the terminal description lacks
      {"\x1bO\x7e", K(kUnknownKey)},
      {"\x1b\x1bOA", K(kUnknownKey)},  // Alt+Up as rxvt sends it
  };
  DecodingPty pty("xterm-256color");
  ASSERT_TRUE(pty.Ready());
  for (const auto& c : cases) {
    const auto events = pty.DecodeTyped(c.bytes);
    EXPECT_EQ(events, std::vector{c.expected})
        << testing::PrintToString(std::string(c.bytes)) << " gave " << Describe(events);
  }
}

TEST(KeyDecoder, CharactersOutsideTheCodePageAreNotDelivered) {
  DecodingPty pty("xterm-256color");
  ASSERT_TRUE(pty.Ready());
  // €, a CJK letter, and the picture that code page 437 shows for code 1.
  for (const char* bytes : {"\xe2\x82\xac", "\xe6\xbc\xa2", "\xe2\x98\xba"})
    EXPECT_TRUE(pty.DecodeTyped(bytes).empty()) << testing::PrintToString(std::string(bytes));
}

TEST(KeyDecoder, LoneEscapeArrivesAsEscape) {
  for (const char* term : {"xterm-256color", "tmux-256color", "vt220", "linux"}) {
    DecodingPty pty(term);
    ASSERT_TRUE(pty.Ready()) << term;
    EXPECT_EQ(pty.DecodeTyped("\x1b"), std::vector{Ch(kEscape)}) << term;
    // Two presses in one burst are two Escapes; the next key is itself again.
    EXPECT_EQ(pty.DecodeTyped("\x1b\x1b"), (std::vector{Ch(kEscape), Ch(kEscape)})) << term;
    EXPECT_EQ(pty.DecodeTyped("a"), std::vector{Ch('a')}) << term;
  }
}

TEST(KeyDecoder, TypedAheadKeysKeepTheirOrder) {
  DecodingPty pty("xterm");
  ASSERT_TRUE(pty.Ready());
  const auto events = pty.DecodeTyped(
      "12\x1bOA\x1b[6~"
      "abc\r\x7f\x1bOP9");
  EXPECT_EQ(events, (std::vector{Ch('1'), Ch('2'), Ext(kUp), Ext(kPgDn), Ch('a'), Ch('b'), Ch('c'),
                                 Ch(kEnter), Ch(kBackspace), Ext(59), Ch('9')}))
      << Describe(events);
}

struct Token {
  std::string bytes;
  InputEvent expected;
};

std::vector<Token> XtermTokens() {
  std::vector<Token> tokens;
  for (const auto& c : SpecialKeys()[0].keys) tokens.push_back({c.bytes, c.expected});
  for (char ch = 'a'; ch <= 'z'; ++ch) tokens.push_back({std::string(1, ch), Ch(ch)});
  tokens.push_back({"\xc3\xa9", Ch(130)});
  tokens.push_back({"\xc3\xa7", Ch(135)});
  tokens.push_back({"\r", Ch(kEnter)});
  tokens.push_back({"\t", Ch(kTab)});
  tokens.push_back({"\x1bq", Ext(16)});
  return tokens;
}

// Streams of whole keys in random order come out as exactly those keys.
TEST(KeyDecoderFuzz, WholeKeysComeOutInOrder) {
  DecodingPty pty("xterm");
  ASSERT_TRUE(pty.Ready());
  const auto tokens = XtermTokens();
  std::mt19937 random(1990);
  std::uniform_int_distribution<std::size_t> pick(0, tokens.size() - 1);
  for (int round = 0; round < 150; ++round) {
    std::string stream;
    std::vector<InputEvent> expected;
    for (int i = 0; i < 40; ++i) {
      const Token& token = tokens[pick(random)];
      stream += token.bytes;
      expected.push_back(token.expected);
    }
    const auto events = pty.DecodeTyped(stream);
    ASSERT_EQ(events, expected) << "round " << round << ": " << testing::PrintToString(stream)
                                << " gave " << Describe(events);
  }
}

// Random bytes, broken sequences and whole keys mixed: never a crash, never an Escape, since
// no Escape byte stands on its own in these streams.
TEST(KeyDecoderFuzz, SequenceBytesNeverBecomeEscape) {
  DecodingPty pty("xterm");
  ASSERT_TRUE(pty.Ready());
  const auto tokens = XtermTokens();
  std::mt19937 random(2024);
  std::uniform_int_distribution<int> kind(0, 2);
  std::uniform_int_distribution<std::size_t> pick(0, tokens.size() - 1);
  std::uniform_int_distribution<int> byte(0, 255);
  std::size_t keys = 0;
  for (int round = 0; round < 150; ++round) {
    std::string stream;
    for (int i = 0; i < 40; ++i) {
      const std::string& whole = tokens[pick(random)].bytes;
      switch (kind(random)) {
        case 0:
          stream += whole;
          break;
        case 1:  // a sequence cut short, its Escape included
          if (whole.size() > 2) stream += whole.substr(0, 2 + random() % (whole.size() - 2));
          break;
        default:
          for (int n = 0; n < 3; ++n) {
            const int b = byte(random);
            if (b != kEscape) stream.push_back(static_cast<char>(b));
          }
      }
    }
    for (const auto& event : pty.DecodeTyped(stream)) {
      if (event.kind != Kind::Key) continue;
      ++keys;
      ASSERT_FALSE(event.key.IsChar(kEscape))
          << "round " << round << ": " << testing::PrintToString(stream);
    }
  }
  // Bytes that are not UTF-8 take the next character with them, so fewer keys come out than
  // went in; still, most rounds must have been decoded.
  EXPECT_GT(keys, 300u);
}

}  // namespace
