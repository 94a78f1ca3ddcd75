#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

// Code page 437, the PC's character set, and its Unicode counterparts.
char32_t Cp437ToUnicode(std::uint8_t code);
std::optional<std::uint8_t> UnicodeToCp437(char32_t ch);

// One UTF-8 sequence at the front of s: the character and its length in bytes.
std::optional<std::pair<char32_t, std::size_t>> DecodeUtf8(std::string_view s);

// The program's texts are written in UTF-8 in the source; the screen holds CP437 bytes.
std::string ToCp437(std::string_view utf8);

inline std::string operator""_cp437(const char* text, std::size_t size) {
  return ToCp437({text, size});
}
