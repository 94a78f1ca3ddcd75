/*
 * Turns the emulated screen's cells into text that can be compared and diffed. The dump scans the
 * screen twice, for characters and for attributes, then adds a legend that decodes the attribute
 * letters.
 */
#include "tests/support/screen_text.h"

#include <map>

#include "screen/console.h"
#include "screen/cp437.h"
#include "screen/utf8.h"

const char* ColorName(int color) {
  static const char* const kNames[16] = {"black",     "blue",          "green",       "cyan",
                                         "red",       "magenta",       "brown",       "light grey",
                                         "dark grey", "light blue",    "light green", "light cyan",
                                         "light red", "light magenta", "yellow",      "white"};
  return kNames[color & 15];
}

std::string RowText(int row, int firstColumn, int lastColumn) {
  std::string text;
  for (int column = firstColumn; column <= lastColumn; ++column)
    AppendUtf8(text, Cp437ToUnicode(ReadScreenChar(row, column)));
  return text;
}

std::string ScreenDump() {
  std::string dump = "characters:\n";
  for (int row = 1; row <= kRows; ++row) {
    dump += '|';
    dump += RowText(row);
    dump += "|\n";
  }

  std::map<std::uint8_t, char> letters;
  dump += "colours:\n";
  for (int row = 1; row <= kRows; ++row) {
    dump += "|";
    for (int column = 1; column <= kColumns; ++column) {
      const std::uint8_t attr = ReadScreenAttr(row, column);
      // The size is read before the insertion, so the first attribute met gets 'a' and the next
      // new one 'b'; a known attribute keeps its letter.
      auto [it, added] = letters.try_emplace(attr, static_cast<char>('a' + letters.size()));
      dump += it->second;
    }
    dump += "|\n";
  }

  // Turned round because letters is sorted by attribute, while the legend runs in letter order.
  std::map<char, std::uint8_t> legend;
  for (auto [attr, letter] : letters) legend[letter] = attr;
  dump += "legend:\n";
  for (auto [letter, attr] : legend) {
    // Attribute 0x1F, for example, prints as 15 on 1, white on blue.
    dump += std::string(1, letter) + " = " + std::to_string(attr & 15) + " on " +
            std::to_string((attr >> 4) & 7) + " (" + ColorName(attr & 15) + " on " +
            ColorName((attr >> 4) & 7) + ((attr & kBlinkBit) ? ", blinking" : "") + ")\n";
  }
  return dump;
}
