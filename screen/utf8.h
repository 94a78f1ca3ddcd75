#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// UTF-8 as it must be written: no overlong forms, no surrogates, nothing beyond U+10FFFF.

// Appends `ch`, a character of the Basic Multilingual Plane (all that CP437 holds).
inline void AppendUtf8(std::string& out, char32_t ch) {
  if (ch < 0x80) {
    out += static_cast<char>(ch);
  } else if (ch < 0x800) {
    out += static_cast<char>(0xC0 | (ch >> 6));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (ch >> 12));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  }
}

// One character at the front of some bytes.
struct Utf8Character {
  enum class Kind : std::uint8_t {
    Whole,       // `ch`, written in `length` bytes
    Unfinished,  // the bytes end inside a character that is well formed so far
    Invalid,     // the first byte begins no well-formed character
  };
  Kind kind = Kind::Unfinished;
  char32_t ch = 0;
  std::size_t length = 0;
};

namespace utf8_detail {

// The length of the character whose first byte is `lead`, 80h or above; 0 when it cannot
// begin one.
constexpr std::size_t Length(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// Whether `byte` may stand at position `at` (1 or more) of a character beginning with `lead`;
// the second byte is where the forms refused above are told apart.
constexpr bool ByteFits(unsigned char lead, std::size_t at, unsigned char byte) {
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (at == 1) {
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  }
  return byte >= low && byte <= high;
}

}  // namespace utf8_detail

// The character at the front of `bytes`: whole, invalid at the first byte that does not fit, or
// unfinished when the bytes end before either could be told.
constexpr Utf8Character DecodeUtf8(std::string_view bytes) {
  using Kind = Utf8Character::Kind;
  if (bytes.empty()) return {Kind::Unfinished};
  const auto lead = static_cast<unsigned char>(bytes[0]);
  if (lead < 0x80) return {Kind::Whole, lead, 1};
  const std::size_t length = utf8_detail::Length(lead);
  if (length == 0) return {Kind::Invalid};
  char32_t ch = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if (i == bytes.size()) return {Kind::Unfinished};
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (!utf8_detail::ByteFits(lead, i, byte)) return {Kind::Invalid};
    ch = (ch << 6) | (byte & 0x3F);
  }
  return {Kind::Whole, ch, length};
}
