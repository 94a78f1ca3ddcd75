#pragma once

#include <cstdint>
#include <optional>

#include "screen/key.h"

// One result of curses' get_wch: a character, or a KEY_ code when `isKeyCode` is set.
struct CursesInput {
  bool isKeyCode = false;
  std::uint32_t value = 0;
};

// Where the decoder reads from; Read() never waits and is empty when nothing is there.
class CursesInputSource {
 public:
  virtual ~CursesInputSource() = default;
  virtual std::optional<CursesInput> Read() = 0;
};

// What one piece of terminal input means to the program.
struct InputEvent {
  enum class Kind : std::uint8_t { Nothing, Key, Interrupt, Suspend, Resize };
  Kind kind = Kind::Nothing;
  Key key{};
  constexpr bool operator==(const InputEvent&) const = default;
};

// Turns terminal input into PC keys. curses already resolves the escape sequences the terminal
// description knows; this tells a lone Escape from the start of a sequence curses did not know
// and from Alt+key, so that no such sequence ever reaches the program as Escape.
class KeyDecoder {
 public:
  // The next event, or Nothing when no input is waiting.
  InputEvent Next(CursesInputSource& source);

 private:
  std::optional<CursesInput> Read(CursesInputSource& source);
  InputEvent AfterEscape(CursesInputSource& source);
  void SkipSequenceRest(CursesInputSource& source, std::uint32_t introducer);

  std::optional<CursesInput> pending_;
};

// The key a rejected key turns into: the program answers it with its click.
inline constexpr Key kUnknownKey = Key::Extended(0);
