#pragma once

#include <cstddef>
#include <cstdint>

// One key press as the PC keyboard buffer holds it: nothing, a character, or NUL + extended code.
struct Key {
  enum class Kind : std::uint8_t { None, Char, Extended };

  Kind kind = Kind::None;
  std::uint8_t code = 0;

  static constexpr Key Char(std::uint8_t c) { return Key{Kind::Char, c}; }
  static constexpr Key Extended(std::uint8_t c) { return Key{Kind::Extended, c}; }

  constexpr bool IsEmpty() const { return kind == Kind::None; }
  constexpr bool IsChar(std::uint8_t c) const { return kind == Kind::Char && code == c; }
  constexpr bool IsExtended(std::uint8_t c) const { return kind == Kind::Extended && code == c; }
  // The letter typed in either case; capital is 'A' to 'Z'.
  constexpr bool IsLetter(char capital) const {
    return IsChar(static_cast<std::uint8_t>(capital)) ||
           IsChar(static_cast<std::uint8_t>(capital - 'A' + 'a'));
  }
  constexpr bool operator==(const Key&) const = default;
};

// The PC keyboard buffer holds 15 keys; further keys are lost.
inline constexpr std::size_t kKeyBufferSize = 15;

inline constexpr std::uint8_t kBackspace = 8;
inline constexpr std::uint8_t kTab = 9;
inline constexpr std::uint8_t kEnter = 13;
inline constexpr std::uint8_t kEscape = 27;

// Extended key codes.
inline constexpr std::uint8_t kShiftTab = 15;
inline constexpr std::uint8_t kF1 = 59;
inline constexpr std::uint8_t kF10 = 68;
inline constexpr std::uint8_t kHome = 71;
inline constexpr std::uint8_t kUp = 72;
inline constexpr std::uint8_t kPgUp = 73;
inline constexpr std::uint8_t kLeft = 75;
inline constexpr std::uint8_t kRight = 77;
inline constexpr std::uint8_t kEnd = 79;
inline constexpr std::uint8_t kDown = 80;
inline constexpr std::uint8_t kPgDn = 81;
inline constexpr std::uint8_t kInsert = 82;
inline constexpr std::uint8_t kDelete = 83;
inline constexpr std::uint8_t kF11 = 133;
inline constexpr std::uint8_t kF12 = 134;
