#include "screen/terminal/messages.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace {

TEST(Printable, ControlCharactersAreEscapedAndTextIsKept) {
  struct Case {
    std::string text;
    std::string shown;
  };
  const Case cases[] = {
      {"", ""},
      {"--speed=7x", "--speed=7x"},
      {"\x1b]2;X\a", "\\e]2;X\\a"},  // a window title
      {"\x1b[2J\r\n\t\b", "\\e[2J\\r\\n\\t\\b"},
      {std::string("a\0b", 3), "a\\x00b"},
      {"\x7f\x01\x1f", "\\x7f\\x01\\x1f"},
      {"back\\slash", "back\\\\slash"},
      {"é€😀 ñ", "é€😀 ñ"},  // UTF-8 of two, three and four bytes
      {"\xc2\x9b"
       "2J",
       "\\u009b2J"},                            // the C1 CSI
      {"\xc2\x85\xc2\xa0", "\\u0085\xc2\xa0"},  // NEL is a control, no-break space is not
      {"\x9b"
       "2J",
       "\\x9b2J"},                                   // CSI as a lone byte
      {"\xff\xe9x", "\\xff\\xe9x"},                  // not UTF-8
      {"\xc3", "\\xc3"},                             // cut short
      {"\xc0\xaf", "\\xc0\\xaf"},                    // overlong
      {"\xed\xa0\x80", "\\xed\\xa0\\x80"},           // surrogate
      {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},  // beyond U+10FFFF
  };
  for (const auto& c : cases) EXPECT_EQ(Printable(c.text), c.shown) << c.shown;
}

// A value repeated in a message keeps its first 40 characters, escaped as Printable escapes
// them, and an ellipsis says that more followed.
TEST(Echoed, KeepsFortyCharactersEscaped) {
  const std::string forty(40, '7');
  std::string fortyAccents;
  for (int i = 0; i < 40; ++i) fortyAccents += "é";
  std::string fortyEscapes;
  for (int i = 0; i < 40; ++i) fortyEscapes += "\\e";
  struct Case {
    std::string text;
    std::string shown;
  };
  const Case cases[] = {
      {"", ""},
      {"hw:1", "hw:1"},
      {forty, forty},
      {forty + "7", forty + "~"},
      {std::string(100'000, '7'), forty + "~"},
      {fortyAccents + "é", fortyAccents + "~"},  // characters, not bytes
      {std::string(45, '\x1b'), fortyEscapes + "~"},
      {std::string(39, 'x') + "\xff\xfe", std::string(39, 'x') + "\\xff~"},
  };
  for (const auto& c : cases) EXPECT_EQ(Echoed(c.text, "~"), c.shown) << c.shown.substr(0, 60);
}

TEST(Echoed, EllipsisInTheLocalesCharacterSet) {
  const std::string previous = std::setlocale(LC_CTYPE, nullptr);
  ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
  EXPECT_EQ(Echoed(std::string(50, 'x')), std::string(40, 'x') + "\u2026");
  ASSERT_NE(std::setlocale(LC_CTYPE, "C"), nullptr);
  EXPECT_EQ(Echoed(std::string(50, 'x')), std::string(40, 'x') + "...");
  std::setlocale(LC_CTYPE, previous.c_str());
}

TEST(Formatted, FillsInTheValues) {
  EXPECT_EQ(Formatted("terminal '%s' is %d%%", "xterm", 42), "terminal 'xterm' is 42%");
  EXPECT_EQ(Formatted("%s", std::string(300, 'x').c_str()), std::string(300, 'x'));
  EXPECT_EQ(Formatted("%s", ""), "");
}

}  // namespace
