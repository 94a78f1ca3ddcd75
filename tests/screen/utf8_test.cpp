#include "screen/utf8.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

using Kind = Utf8Character::Kind;

TEST(DecodeUtf8, WholeUnfinishedOrInvalid) {
  struct Case {
    std::string_view bytes;
    Kind kind;
    char32_t ch;
    std::size_t length;
  };
  const Case cases[] = {
      {"A!", Kind::Whole, U'A', 1},
      {"\xc3\xa9x", Kind::Whole, U'é', 2},
      {"\xe2\x82\xac", Kind::Whole, U'€', 3},
      {"\xf0\x9f\x98\x80", Kind::Whole, U'😀', 4},
      {"\xf4\x8f\xbf\xbf", Kind::Whole, 0x10FFFF, 4},  // the last there is
      {"", Kind::Unfinished, 0, 0},
      {"\xe2\x82", Kind::Unfinished, 0, 0},
      {"\xe2\x41\xac", Kind::Invalid, 0, 0},  // a continuation missing in the middle
      {"\xe2\x41", Kind::Invalid, 0, 0},      // told before the bytes end
      {"\x80", Kind::Invalid, 0, 0},          // a continuation byte cannot begin one
      {"\xc0\x80", Kind::Invalid, 0, 0},      // overlong forms
      {"\xe0\x9f\xbf", Kind::Invalid, 0, 0},
      {"\xf0\x8f\xbf\xbf", Kind::Invalid, 0, 0},
      {"\xed\xa0\x80", Kind::Invalid, 0, 0},      // a surrogate
      {"\xf4\x90\x80\x80", Kind::Invalid, 0, 0},  // beyond U+10FFFF
      {"\xf5\x80\x80\x80", Kind::Invalid, 0, 0},
  };
  for (const Case& c : cases) {
    const Utf8Character decoded = DecodeUtf8(c.bytes);
    EXPECT_EQ(decoded.kind, c.kind) << testing::PrintToString(c.bytes);
    if (c.kind != Kind::Whole) continue;
    EXPECT_EQ(decoded.ch, c.ch) << testing::PrintToString(c.bytes);
    EXPECT_EQ(decoded.length, c.length) << testing::PrintToString(c.bytes);
  }
}

}  // namespace
