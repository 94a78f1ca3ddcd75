#include "screen/terminal/terminal_input.h"

#include <poll.h>
#include <term.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <cwchar>

namespace {

// A read takes what a pseudo-terminal holds at once and then some; a paste is read in few calls.
constexpr std::size_t kReadSize = 64 * 1024;
// Input that never stops coming still leaves the program time to draw and keep time.
constexpr std::size_t kMostBytesPerCall = 16 * kReadSize;

struct KeyCapability {
  const char* name;
  Key key;
};

// Find and Select of the VT220's editing keypad stand where the PC has Home and End. The
// keypad's own keys (ka1 and the like) are left out: they are digits (see KeyDecoder).
constexpr KeyCapability kKeyCapabilities[] = {
    {"kcuu1", Key::Extended(kUp)},      {"kcud1", Key::Extended(kDown)},
    {"kcub1", Key::Extended(kLeft)},    {"kcuf1", Key::Extended(kRight)},
    {"khome", Key::Extended(kHome)},    {"kfnd", Key::Extended(kHome)},
    {"kend", Key::Extended(kEnd)},      {"kslt", Key::Extended(kEnd)},
    {"kpp", Key::Extended(kPgUp)},      {"knp", Key::Extended(kPgDn)},
    {"kich1", Key::Extended(kInsert)},  {"kdch1", Key::Extended(kDelete)},
    {"kbs", Key::Char(kBackspace)},     {"kent", Key::Char(kEnter)},
    {"kcbt", Key::Extended(kShiftTab)}, {"kf1", Key::Extended(kF1)},
    {"kf2", Key::Extended(kF1 + 1)},    {"kf3", Key::Extended(kF1 + 2)},
    {"kf4", Key::Extended(kF1 + 3)},    {"kf5", Key::Extended(kF1 + 4)},
    {"kf6", Key::Extended(kF1 + 5)},    {"kf7", Key::Extended(kF1 + 6)},
    {"kf8", Key::Extended(kF1 + 7)},    {"kf9", Key::Extended(kF1 + 8)},
    {"kf10", Key::Extended(kF10)},      {"kf11", Key::Extended(kF11)},
    {"kf12", Key::Extended(kF12)},
};

}  // namespace

std::chrono::milliseconds EscapeDelay(const char* escdelay) {
  if (escdelay == nullptr) return kDefaultEscapeDelay;
  const char* end = escdelay + std::strlen(escdelay);
  int milliseconds = 0;
  const auto [stop, error] = std::from_chars(escdelay, end, milliseconds);
  if (error != std::errc() || stop != end || escdelay == end || milliseconds < 0)
    return kDefaultEscapeDelay;
  return std::chrono::milliseconds(milliseconds);
}

std::vector<KeySequence> TerminfoKeys() {
  std::vector<KeySequence> keys;
  for (const auto& capability : kKeyCapabilities) {
    const char* value = tigetstr(capability.name);
    if (value == nullptr || value == reinterpret_cast<char*>(-1) || value[0] == '\0') continue;
    keys.push_back({value, capability.key});
  }
  return keys;
}

KeyDecoderSettings TerminalKeySettings(bool utf8Locale) {
  KeyDecoderSettings settings;
  settings.terminalKeys = TerminfoKeys();
  settings.escapeDelay = EscapeDelay(std::getenv("ESCDELAY"));
  if (!utf8Locale) {
    SingleByteCharset charset{};
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
      const wint_t ch = std::btowc(byte);
      charset[byte - 0x80] = ch == WEOF ? 0 : static_cast<char32_t>(ch);
    }
    settings.singleByteCharset = charset;
  }
  return settings;
}

TerminalInput::TerminalInput(int fd, KeyDecoderSettings settings)
    : fd_(fd), decoder_(std::move(settings)), buffer_(kReadSize, '\0') {}

bool TerminalInput::ReadAvailable(Time now) {
  pollfd watched{fd_, POLLIN, 0};
  for (std::size_t taken = 0; taken < kMostBytesPerCall && poll(&watched, 1, 0) > 0;) {
    if ((watched.revents & POLLIN) == 0)
      return (watched.revents & (POLLHUP | POLLERR | POLLNVAL)) == 0;
    const ssize_t n = read(fd_, buffer_.data(), buffer_.size());
    if (n == 0) return false;
    if (n < 0) return errno == EINTR || errno == EAGAIN;
    decoder_.Feed(std::string_view(buffer_.data(), static_cast<std::size_t>(n)), now);
    taken += static_cast<std::size_t>(n);
  }
  return true;
}
