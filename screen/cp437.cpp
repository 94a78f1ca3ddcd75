/*
 * Converts UTF-8 to code page 437 at run time, with '?' for a character that has no code there.
 */
#include "screen/cp437.h"

std::string ToCp437(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  while (!utf8.empty()) {
    const auto decoded = DecodeUtf8(utf8);
    const auto code = decoded ? UnicodeToCp437(decoded->first) : std::nullopt;
    out.push_back(static_cast<char>(code.value_or('?')));
    utf8.remove_prefix(decoded ? decoded->second : 1);
  }
  return out;
}
