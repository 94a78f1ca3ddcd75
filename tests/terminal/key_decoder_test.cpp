#include "screen/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <string>
#include <vector>

#include "tests/terminal/decoder_script.h"

namespace {

using namespace std::chrono_literals;
using std::chrono::microseconds;

struct TimedCase {
  const char* what;
  std::vector<Arrival> arrivals;
  std::vector<Decoded> expected;
};

// The escape delay decided by the times the bytes were read, at the default of 10 ms.
TEST(KeyDecoder, EscapeDelayByArrivalTimes) {
  const TimedCase cases[] = {
      {"lone Escape, exactly at the delay", {{0us, "\x1b"}}, {{Ch(kEscape), 10ms}}},
      {"sequence just within the delay", {{0us, "\x1b"}, {9999us, "[A"}}, {{Ext(kUp), 9999us}}},
      {"rest read at the deadline", {{0us, "\x1b"}, {10ms, "[A"}}, {{Ext(kUp), 10ms}}},
      {"each byte within the delay of the one before",
       {{0us, "\x1b"}, {6ms, "["}, {12ms, "5"}, {18ms, "~"}},
       {{Ext(kPgUp), 18ms}}},
      {"sequence broken off: one rejected key, no Escape",
       {{0us, "\x1b"}, {6ms, "["}, {17ms, "A"}},
       {{K(kUnknownKey), 16ms}, {Ch('A'), 17ms}}},
      {"SS3 broken off after its O",
       {{0us, "\x1bO"}, {11ms, "A"}},
       {{K(kUnknownKey), 10ms}, {Ch('A'), 11ms}}},
      {"Alt+x", {{0us, "\x1b"}, {5ms, "x"}}, {{Ext(45), 5ms}}},
      {"Escape, then x", {{0us, "\x1b"}, {11ms, "x"}}, {{Ch(kEscape), 10ms}, {Ch('x'), 11ms}}},
      {"Escape twice in one burst",
       {{0us, "\x1b\x1b"}},
       {{Ch(kEscape), 10ms}, {Ch(kEscape), 10ms}}},
      {"Alt+Up as rxvt sends it", {{0us, "\x1b\x1b"}, {3ms, "[A"}}, {{K(kUnknownKey), 3ms}}},
      {"Escape twice, apart",
       {{0us, "\x1b"}, {20ms, "\x1b"}},
       {{Ch(kEscape), 10ms}, {Ch(kEscape), 30ms}}},
      {"a key, then Escape", {{0us, "a\x1b"}}, {{Ch('a'), 0us}, {Ch(kEscape), 10ms}}},
      {"a UTF-8 character in two reads", {{0us, "\xc3"}, {4ms, "\xa9"}}, {{Ch(130), 4ms}}},
      {"a UTF-8 character cut short is a bad byte",
       {{0us, "\xc3"}, {12ms, "a"}},
       {{Ch('a'), 12ms}}},
      {"a mouse report in three reads",
       {{0us, "\x1b[M"}, {5ms, " !"}, {8ms, "!q"}},
       {{Ch('q'), 8ms}}},
      {"a mouse report cut short", {{0us, "\x1b[<0;1"}, {20ms, "q"}}, {{Ch('q'), 20ms}}},
  };
  for (const auto& c : cases) {
    KeyDecoder decoder({});
    EXPECT_EQ(DecodeArrivals(decoder, c.arrivals), c.expected) << c.what;
  }
}

TEST(KeyDecoder, EscapeDelayFromSettings) {
  KeyDecoderSettings slow;
  slow.escapeDelay = 25ms;
  KeyDecoder slowDecoder(slow);
  EXPECT_EQ(DecodeArrivals(slowDecoder, {{0us, "\x1b"}, {20ms, "[A"}}),
            (std::vector<Decoded>{{Ext(kUp), 20ms}}));
  EXPECT_EQ(DecodeArrivals(slowDecoder, {{100ms, "\x1b"}}),
            (std::vector<Decoded>{{Ch(kEscape), 125ms}}));

  KeyDecoderSettings immediate;
  immediate.escapeDelay = 0ms;
  KeyDecoder immediateDecoder(immediate);
  EXPECT_EQ(DecodeArrivals(immediateDecoder, {{0us, "\x1b"}}),
            (std::vector<Decoded>{{Ch(kEscape), 0us}}));
}

TEST(KeyDecoder, DeadlineOnlyWhileASequenceIsUnfinished) {
  KeyDecoder decoder({});
  const KeyDecoder::Time start{};
  decoder.Feed("a", start);
  EXPECT_EQ(decoder.Next(start), Ch('a'));
  EXPECT_EQ(decoder.Next(start), InputEvent{});
  EXPECT_EQ(decoder.Deadline(), std::nullopt);
  decoder.Feed("\x1b[", start + 3ms);
  EXPECT_EQ(decoder.Next(start + 3ms), InputEvent{});
  EXPECT_EQ(decoder.Deadline(), start + 13ms);
  decoder.Feed("6~", start + 5ms);
  EXPECT_EQ(decoder.Next(start + 5ms), Ext(kPgDn));
  EXPECT_EQ(decoder.Next(start + 5ms), InputEvent{});
  EXPECT_EQ(decoder.Deadline(), std::nullopt);
}

struct InstantCase {
  std::string bytes;
  std::vector<InputEvent> expected;
};

// Everything read at one instant, decoded until nothing is left.
TEST(KeyDecoder, BytesOfOneRead) {
  const InstantCase cases[] = {
      {"aZ9 ~", {Ch('a'), Ch('Z'), Ch('9'), Ch(' '), Ch('~')}},
      {"\xc3\xa9\xc3\xbc\xc2\xbd", {Ch(130), Ch(129), Ch(171)}},  // é ü ½
      {"\r\n\t\x08\x7f", {Ch(kEnter), Ch(kEnter), Ch(kTab), Ch(kBackspace), Ch(kBackspace)}},
      {"\x01", {Ch(1)}},                 // Ctrl-A, as on the PC
      {std::string(1, '\0'), {Ext(3)}},  // NUL, as the PC gives Ctrl-@
      {"\x03", {InputEvent{InputEvent::Kind::Interrupt, {}}}},
      {"\x1a", {InputEvent{InputEvent::Kind::Suspend, {}}}},
      {"\x1b\x03", {InputEvent{InputEvent::Kind::Interrupt, {}}}},  // Alt means nothing to Ctrl-C
      // The house, code 127, typed as its character; DEL the control key stays Backspace.
      {"\xe2\x8c\x82\x7f", {Ch(127), Ch(kBackspace)}},
      // Alt with letters and digits gives the PC's extended codes; others are rejected.
      {"\x1bx\x1bQ\x1b"
       "1\x1b"
       "0\x1b\r\x1b\x7f\x1b\xc3\xa9",
       {Ext(45), Ext(16), Ext(120), Ext(129), K(kUnknownKey), K(kUnknownKey), K(kUnknownKey)}},
      // Sequences the decoder does not know are one rejected key each.
      {"\x1b[99~\x1b[1;5A\x1bO5P\x1b[[Zq",
       {K(kUnknownKey), K(kUnknownKey), K(kUnknownKey), K(kUnknownKey), Ch('q')}},
      // A byte that cannot be in a sequence breaks it off and counts on its own.
      {"\x1b[12\ra", {K(kUnknownKey), Ch(kEnter), Ch('a')}},
      // Keypad digits, Enter and signs in application keypad mode.
      {"\x1bOp\x1bOq\x1bOu\x1bOy\x1bOM\x1bOk\x1bOm\x1bOj\x1bOo\x1bOn",
       {Ch('0'), Ch('1'), Ch('5'), Ch('9'), Ch(kEnter), Ch('+'), Ch('-'), Ch('*'), Ch('/'),
        Ch('.')}},
      // Cursor keys in both cursor key modes.
      {"\x1b[A\x1bOB\x1b[H\x1bOF\x1b[5~\x1b[6~\x1b[2~\x1b[3~\x1b[Z",
       {Ext(kUp), Ext(kDown), Ext(kHome), Ext(kEnd), Ext(kPgUp), Ext(kPgDn), Ext(kInsert),
        Ext(kDelete), Ext(15)}},
      {"\x1bOP\x1b[15~\x1b[21~\x1b[23~\x1b[24~\x1b[[B",
       {Ext(59), Ext(63), Ext(68), Ext(133), Ext(134), Ext(60)}},
  };
  for (const auto& c : cases) {
    KeyDecoder decoder({});
    const auto events = DecodeAll(decoder, c.bytes);
    EXPECT_EQ(events, c.expected) << Printable(c.bytes) << " gave " << Describe(events);
  }
}

// Parameter bytes that never end are broken off as one rejected key; what follows is typed.
TEST(KeyDecoder, AnEndlessSequenceIsBrokenOff) {
  KeyDecoder decoder({});
  const auto events = DecodeAll(decoder, "\x1b[" + std::string(1000, '1') + "A");
  ASSERT_GE(events.size(), 2u);
  EXPECT_EQ(events.front(), K(kUnknownKey));
  EXPECT_EQ(events.back(), Ch('A'));
  EXPECT_GT(events.size(), 900u);
  EXPECT_EQ(std::count(events.begin() + 1, events.end() - 1, Ch('1')),
            static_cast<std::ptrdiff_t>(events.size() - 2));
}

// Mouse reports, left on by an earlier program, are never keys, not even rejected ones.
TEST(KeyDecoder, MouseReportsAreNoKeys) {
  const char* const reports[] = {
      "\x1b[M 11",         // X10: button, column, row as bytes
      "\x1b[M#\xff\xff",   // far right and bottom: bytes beyond ASCII
      "\x1b[<0;10;5M",     // SGR press
      "\x1b[<0;10;5m",     // SGR release
      "\x1b[<64;200;50M",  // SGR wheel
      "\x1b[32;10;5M",     // urxvt
      "\x1b\x1b[<0;1;1M",  // with Alt held
  };
  for (const char* report : reports) {
    KeyDecoder decoder({});
    const auto events = DecodeAll(decoder, std::string(report) + "2");
    EXPECT_EQ(events, std::vector{Ch('2')}) << Printable(report) << " gave " << Describe(events);
  }
}

// A byte that is not part of a valid character is skipped alone; every key after it counts.
TEST(KeyDecoder, BadBytesAreSkippedAlone) {
  const InstantCase cases[] = {
      {"ab\xff"
       "cd",
       {Ch('a'), Ch('b'), Ch('c'), Ch('d')}},
      {"\x80\xbf"
       "a",
       {Ch('a')}},               // continuation bytes without a lead
      {"\xc3(", {Ch('(')}},      // a lead without its continuation
      {"\xe2\x82x", {Ch('x')}},  // three-byte character cut short
      {"\xc0\xaf"
       "a",
       {Ch('a')}},  // overlong form of "/"
      {"\xed\xa0\x80"
       "a",
       {Ch('a')}},  // a surrogate
      {"\xf4\x90\x80\x80"
       "a",
       {Ch('a')}},  // beyond U+10FFFF
      {"\xf8\x88\x80\x80\x80"
       "a",
       {Ch('a')}},                                   // five-byte form
      {"\xc3\xa9\xff\xc3\xb1", {Ch(130), Ch(164)}},  // é, bad byte, ñ
      // Characters the code page lacks (€, a CJK letter) and the picture code page 437 shows
      // for code 1 are typed as nothing; what follows counts.
      {"\xe2\x82\xac\xe6\xbc\xa2\xe2\x98\xba"
       "x",
       {Ch('x')}},
  };
  for (const auto& c : cases) {
    KeyDecoder decoder({});
    const auto events = DecodeAll(decoder, c.bytes);
    EXPECT_EQ(events, c.expected) << Printable(c.bytes) << " gave " << Describe(events);
  }
}

TEST(KeyDecoder, SingleByteCharacterSets) {
  KeyDecoderSettings latin1;
  latin1.singleByteCharset.emplace();
  for (int byte = 0x80; byte <= 0xFF; ++byte)
    (*latin1.singleByteCharset)[byte - 0x80] = static_cast<char32_t>(byte);
  KeyDecoder latin1Decoder(latin1);
  EXPECT_EQ(DecodeAll(latin1Decoder,
                      "\xe9\xf1\xbd"
                      "a"),
            (std::vector{Ch(130), Ch(164), Ch(171), Ch('a')}));

  // The C locale has no characters beyond ASCII: UTF-8 typed there is bytes to skip.
  KeyDecoderSettings ascii;
  ascii.singleByteCharset.emplace();
  KeyDecoder asciiDecoder(ascii);
  EXPECT_EQ(DecodeAll(asciiDecoder, "\xc3\xa9\xc3\xb1\xe2\x82\xacx"), std::vector{Ch('x')});
}

TEST(KeyDecoder, TerminalKeysComeBeforeCommonOnesAndKeypadDigitsBeforeBoth) {
  KeyDecoderSettings settings;
  settings.terminalKeys = {{"\x1b[A", Ext(kDown).key},  // a terminal of its own mind
                           {"\x1bOq", Ext(kEnd).key},   // a keypad corner, as some describe it
                           {"\x1b[Q", Ext(kF10).key},
                           {"\x7f", Ch(kBackspace).key}};
  KeyDecoder decoder(settings);
  EXPECT_EQ(DecodeAll(decoder, "\x1b[A\x1bOq\x1b[Q\x1bOA"),
            (std::vector{Ext(kDown), Ch('1'), Ext(kF10), Ext(kUp)}));
}

struct Token {
  std::string bytes;
  InputEvent expected;
};

std::vector<Token> Tokens() {
  std::vector<Token> tokens = {
      {"\x1b[A", Ext(kUp)},      {"\x1bOB", Ext(kDown)},
      {"\x1b[5~", Ext(kPgUp)},   {"\x1b[6~", Ext(kPgDn)},
      {"\x1b[3~", Ext(kDelete)}, {"\x1bOP", Ext(59)},
      {"\x1b[21~", Ext(68)},     {"\x1bOM", Ch(kEnter)},
      {"\x1bOq", Ch('1')},       {"\x1b[1;5A", K(kUnknownKey)},
      {"\x1bq", Ext(16)},        {"\x1b[<0;3;4M", {}},
      {"\x1b[M !!", {}},         {"\xc3\xa9", Ch(130)},
      {"\xe2\x8c\x82", Ch(127)}, {"\r", Ch(kEnter)},
      {"\t", Ch(kTab)},          {"\x7f", Ch(kBackspace)},
  };
  for (char ch = 'a'; ch <= 'z'; ++ch) tokens.push_back({std::string(1, ch), Ch(ch)});
  return tokens;
}

// Cuts a stream into reads at random places, each read within the escape delay of the last.
std::vector<Arrival> RandomReads(const std::string& stream, std::mt19937& random) {
  std::uniform_int_distribution<std::size_t> length(1, 8);
  std::uniform_int_distribution<int> gap(0, 9999);
  std::vector<Arrival> arrivals;
  microseconds at{0};
  for (std::size_t start = 0; start < stream.size();) {
    const std::size_t n = std::min(length(random), stream.size() - start);
    arrivals.push_back({at, stream.substr(start, n)});
    start += n;
    at += microseconds(gap(random));
  }
  return arrivals;
}

// Whole keys, cut into reads anywhere, come out as exactly those keys: bytes that arrive within
// the delay of each other are never taken apart. Bad bytes between them change nothing.
TEST(KeyDecoderFuzz, KeysInRandomReadsComeOutInOrder) {
  const auto tokens = Tokens();
  const std::string badBytes[] = {"\xff", "\x80", "\xc3", "\xe2\x82", "\xf0\x9f\x98", "\xc0"};
  std::mt19937 random(1990);
  std::uniform_int_distribution<std::size_t> pick(0, tokens.size() - 1);
  std::uniform_int_distribution<std::size_t> pickBad(0, std::size(badBytes) - 1);
  std::bernoulli_distribution addBad(0.2);
  for (int round = 0; round < 300; ++round) {
    std::string stream;
    std::vector<InputEvent> expected;
    for (int i = 0; i < 40; ++i) {
      const Token& token = tokens[pick(random)];
      stream += token.bytes;
      if (token.expected.kind != InputEvent::Kind::Nothing) expected.push_back(token.expected);
      // A lead byte cut short before "\x1b" or an ASCII byte is still only itself.
      if (addBad(random)) stream += badBytes[pickBad(random)];
    }
    KeyDecoder decoder({});
    const auto events = KeysOnly(DecodeArrivals(decoder, RandomReads(stream, random)));
    ASSERT_EQ(events, expected) << "round " << round << ": " << Printable(stream) << " gave "
                                << Describe(events);
  }
}

// Random bytes, broken sequences and whole keys, read in random pieces within the delay:
// never a crash, never an Escape, since no Escape stands alone for the delay.
TEST(KeyDecoderFuzz, SequenceBytesNeverBecomeEscape) {
  const auto tokens = Tokens();
  std::mt19937 random(2024);
  std::uniform_int_distribution<int> kind(0, 2);
  std::uniform_int_distribution<std::size_t> pick(0, tokens.size() - 1);
  std::uniform_int_distribution<int> byte(0, 255);
  std::size_t keys = 0;
  for (int round = 0; round < 300; ++round) {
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
    // The stream ends in a byte that completes nothing, so no Escape waits at its end.
    stream += "z";
    KeyDecoder decoder({});
    for (const auto& decoded : DecodeArrivals(decoder, RandomReads(stream, random))) {
      if (decoded.event.kind != InputEvent::Kind::Key) continue;
      ++keys;
      ASSERT_FALSE(decoded.event.key.IsChar(kEscape))
          << "round " << round << ": " << Printable(stream);
    }
  }
  // Most of what went in came out as keys.
  EXPECT_GT(keys, 300u * 20u);
}

}  // namespace
