#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "screen/key.h"

// What one piece of terminal input means to the program.
struct InputEvent {
  enum class Kind : std::uint8_t { Nothing, Key, Interrupt, Suspend };
  Kind kind = Kind::Nothing;
  Key key{};
  constexpr bool operator==(const InputEvent&) const = default;
};

// The bytes a terminal sends for one special key, and the key they stand for.
struct KeySequence {
  std::string bytes;
  Key key;
};

// The Unicode characters of the bytes 80h to FFh in a single-byte character set; 0 where a byte
// stands for no character.
using SingleByteCharset = std::array<char32_t, 128>;

// Terminals send a key's sequence in one write, and tmux passes one on within 10 ms.
inline constexpr std::chrono::milliseconds kDefaultEscapeDelay{10};

struct KeyDecoderSettings {
  // The sequences the terminal description names, each beginning with Escape; the decoder knows
  // the common ones of both cursor key modes and both keypad modes besides.
  std::vector<KeySequence> terminalKeys;
  // How long after its last byte an unfinished sequence is given up: a lone Escape is a key
  // only once this much time has passed without another byte.
  std::chrono::microseconds escapeDelay = kDefaultEscapeDelay;
  // Without a single-byte character set, characters arrive in UTF-8.
  std::optional<SingleByteCharset> singleByteCharset;
};

// Turns the bytes a terminal sends into PC keys. A pure state machine: it is fed bytes with the
// time they were read, and asked for events at a given time, so that the escape delay is
// decided by the times passed in, never by a clock of its own.
//
// - A byte that is not part of a valid character is skipped on its own; what follows counts.
// - Bytes of a sequence that arrive within the escape delay of each other are never an Escape.
// - A sequence nobody knows is one rejected key; a mouse report is no key at all.
// - Keypad digits and keypad Enter in application keypad mode are the digits and Enter.
// - DEL (7Fh) is Backspace; the house picture of code 127, sent as its character, is typed.
class KeyDecoder {
 public:
  using Time = std::chrono::steady_clock::time_point;

  explicit KeyDecoder(KeyDecoderSettings settings);

  // Bytes the terminal sent, read at `now` (never earlier than the previous feed).
  void Feed(std::string_view bytes, Time now);
  // The next event at `now`, or Nothing when all bytes fed are used up or the rest may still
  // grow into a sequence (see Deadline).
  InputEvent Next(Time now);
  // When the unfinished sequence that made Next return Nothing is given up, if there is one:
  // the caller asks again then, even without further input.
  std::optional<Time> Deadline() const;

 private:
  struct Match;
  Match MatchAt(std::string_view bytes) const;
  Match MatchEscape(std::string_view bytes) const;
  Match MatchKnownSequence(std::string_view bytes) const;
  Match MatchCharacter(std::string_view bytes) const;

  std::chrono::microseconds escapeDelay_;
  std::optional<SingleByteCharset> singleByteCharset_;
  std::vector<KeySequence> sequences_;  // keypad keys first, then the terminal's, then common ones
  std::string pending_;                 // bytes fed and not yet decoded, from `start_` on
  std::size_t start_ = 0;
  Time lastFeed_{};
  bool waiting_ = false;  // Next found an unfinished sequence at the front
};

// The key a rejected key turns into: the program answers it with its click.
inline constexpr Key kUnknownKey = Key::Extended(0);
