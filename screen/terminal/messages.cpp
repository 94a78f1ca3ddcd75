/*
 * Turns arbitrary bytes into text a terminal can show, and fills in printf formats for messages.
 * Echoed cuts a value with EchoedPart and gives the cut to Printable, which has TakePrintable
 * consume it one character at a time until nothing is left. None of these functions keeps state
 * between calls.
 */
#include "screen/terminal/messages.h"

#include <langinfo.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "screen/echoed.h"
#include "screen/utf8.h"

namespace {

std::string Hex(const char* format, unsigned value) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}

// Takes the first character of `text` (a UTF-8 sequence, or a byte that is not one) off it and
// appends it to `shown` as Printable shows it.
void TakePrintable(std::string_view& text, std::string& shown) {
  // Needs a non-empty `text`, which Printable's loop ensures. Unsigned, so that bytes from 0x80 up
  // do not compare as negative.
  const auto c = static_cast<unsigned char>(text.front());
  std::size_t used = 1;
  if (c == '\\') {
    shown += "\\\\";
  } else if (c >= 0x20 && c < 0x7F) {
    shown += static_cast<char>(c);
  } else if (c < 0x80) {
    switch (c) {
      case '\x1b':
        shown += "\\e";
        break;
      case '\n':
        shown += "\\n";
        break;
      case '\r':
        shown += "\\r";
        break;
      case '\t':
        shown += "\\t";
        break;
      case '\a':
        shown += "\\a";
        break;
      case '\b':
        shown += "\\b";
        break;
      default:
        shown += Hex("\\x%02x", c);
    }
  } else if (const Utf8Character decoded = DecodeUtf8(text);
             decoded.kind != Utf8Character::Kind::Whole) {
    shown += Hex("\\x%02x", c);
  } else {
    used = decoded.length;
    // U+0080 to U+009F: the C1 controls, CSI among them.
    if (decoded.ch < 0xA0) {
      shown += Hex("\\u%04x", static_cast<unsigned>(decoded.ch));
    } else {
      shown += text.substr(0, used);
    }
  }
  text.remove_prefix(used);
}

}  // namespace

std::string Formatted(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  va_list again;
  // The measuring pass uses up `arguments`, so the writing pass needs its own copy.
  va_copy(again, arguments);
  const int length = std::vsnprintf(nullptr, 0, format, arguments);
  va_end(arguments);
  std::string text(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
  // The extra byte is the string's own terminator, where vsnprintf puts its null.
  if (length > 0) std::vsnprintf(text.data(), text.size() + 1, format, again);
  va_end(again);
  return text;
}

std::string Printable(std::string_view text) {
  std::string shown;
  while (!text.empty()) TakePrintable(text, shown);
  return shown;
}

std::string Echoed(std::string_view text, std::string_view ellipsis) {
  const std::string_view part = EchoedPart(text);
  std::string shown = Printable(part);
  // Compares the sizes before escaping, since escapes lengthen `shown`: one newline byte becomes
  // two characters.
  if (part.size() < text.size()) shown += ellipsis;
  return shown;
}

std::string_view LocaleEllipsis() {
  const char* codeset = nl_langinfo(CODESET);
  return codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0 ? "\u2026" : "...";
}
