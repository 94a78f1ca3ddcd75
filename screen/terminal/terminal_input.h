#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "screen/terminal/key_decoder.h"

// The escape delay: ESCDELAY in milliseconds, as curses reads it, when it holds a whole number
// of 0 or more; kDefaultEscapeDelay otherwise.
std::chrono::milliseconds EscapeDelay(const char* escdelay);

// The key sequences of the terminal description in use (after setupterm or newterm).
std::vector<KeySequence> TerminfoKeys();

// How the terminal in use sends its keys: its description, ESCDELAY, and the character set of
// the user's locale (LC_CTYPE set up), UTF-8 or one of single bytes.
KeyDecoderSettings TerminalKeySettings(bool utf8Locale);

// Reads the terminal's bytes as they arrive and decodes them into events.
class TerminalInput {
 public:
  using Time = KeyDecoder::Time;

  TerminalInput(int fd, KeyDecoderSettings settings);

  // Reads whatever the terminal has sent, without waiting. False once the terminal has gone
  // (end of input or a read error).
  bool ReadAvailable(Time now);
  // As KeyDecoder: the next event at `now`; call ReadAvailable first, so that bytes already
  // sent are never taken for the end of a sequence.
  InputEvent Next(Time now) { return decoder_.Next(now); }
  // When to read again without further input, for a lone Escape to count.
  std::optional<Time> Deadline() const { return decoder_.Deadline(); }

 private:
  int fd_;
  KeyDecoder decoder_;
  std::string buffer_;
};
