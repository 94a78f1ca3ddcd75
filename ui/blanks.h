#pragma once

#include <cstddef>
#include <string_view>

#include "screen/cells.h"

// A run of blanks, up to a whole row, that wipes part of a row without building a string.
constexpr std::string_view Blanks(std::size_t count) {
  constexpr std::string_view kRow =
      "                                                                                ";
  static_assert(kRow.size() == kColumns);
  return kRow.substr(0, count);
}
