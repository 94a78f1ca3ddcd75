#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "screen/utf8.h"

// Code page 437, the PC's character set, and its Unicode counterparts.

// The glyph of every code page 437 byte. Code 0 shows as a blank on the PC; it gets the
// symbol for NUL here so that every code has a character of its own.
inline constexpr std::array<char32_t, 256> kCp437Unicode = {
    0x2400, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9, 0x2642,
    0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC, 0x0020, 0x0021, 0x0022, 0x0023,
    0x0024, 0x0025, 0x0026, 0x0027, 0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037, 0x0038, 0x0039, 0x003A, 0x003B,
    0x003C, 0x003D, 0x003E, 0x003F, 0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F, 0x0050, 0x0051, 0x0052, 0x0053,
    0x0054, 0x0055, 0x0056, 0x0057, 0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067, 0x0068, 0x0069, 0x006A, 0x006B,
    0x006C, 0x006D, 0x006E, 0x006F, 0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302, 0x00C7, 0x00FC, 0x00E9, 0x00E2,
    0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00A2,
    0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566,
    0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0,
    0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A,
    0x207F, 0x00B2, 0x25A0, 0x00A0,
};

constexpr char32_t Cp437ToUnicode(std::uint8_t code) {
  return kCp437Unicode[code];
}

namespace cp437_detail {

// (character, code) sorted by character, for the way back.
inline constexpr auto kByCharacter = [] {
  std::array<std::pair<char32_t, std::uint8_t>, 256> table{};
  for (std::size_t i = 0; i < table.size(); ++i)
    table[i] = {kCp437Unicode[i], static_cast<std::uint8_t>(i)};
  std::sort(table.begin(), table.end());
  return table;
}();

}  // namespace cp437_detail

constexpr std::optional<std::uint8_t> UnicodeToCp437(char32_t ch) {
  if (ch >= 32 && ch < 127) return static_cast<std::uint8_t>(ch);
  const auto& table = cp437_detail::kByCharacter;
  const auto it = std::lower_bound(table.begin(), table.end(), std::pair{ch, std::uint8_t{0}});
  if (it == table.end() || it->first != ch) return std::nullopt;
  return it->second;
}

namespace cp437_detail {

// A string literal as a template argument, so that it can be converted while compiling.
template <std::size_t N>
struct Utf8Literal {
  char text[N];
  // Implicit, so that a plain string literal can stand as the template argument.
  constexpr Utf8Literal(const char (&literal)[N]) {  // NOLINT(google-explicit-constructor)
    std::copy_n(literal, N, text);
  }
  constexpr std::string_view View() const { return {text, N - 1}; }
};

template <Utf8Literal literal>
inline constexpr auto kConverted = [] {
  constexpr std::size_t length = [] {
    std::size_t characters = 0;
    for (std::string_view rest = literal.View(); !rest.empty(); ++characters) {
      const Utf8Character decoded = DecodeUtf8(rest);
      if (decoded.kind != Utf8Character::Kind::Whole) throw "not UTF-8";
      rest.remove_prefix(decoded.length);
    }
    return characters;
  }();
  std::array<char, length> out{};
  std::string_view rest = literal.View();
  for (char& byte : out) {
    const Utf8Character decoded = DecodeUtf8(rest);
    const auto code = UnicodeToCp437(decoded.ch);
    if (!code) throw "a character outside code page 437";
    byte = static_cast<char>(*code);
    rest.remove_prefix(decoded.length);
  }
  return out;
}();

}  // namespace cp437_detail

// The program's texts are written in UTF-8 in the source; the screen holds CP437 bytes. A text
// is converted while compiling: a literal with a character the code page lacks does not compile.
template <cp437_detail::Utf8Literal literal>
constexpr std::string_view operator""_cp437() {
  const auto& converted = cp437_detail::kConverted<literal>;
  return {converted.data(), converted.size()};
}
