#pragma once

#include <charconv>
#include <optional>
#include <string_view>

// The most the game may be sped up: everything 100 times as fast.
inline constexpr int kMaxSpeed = 100;

// A speed as the player writes it: a whole number from 1 to kMaxSpeed and nothing else.
inline std::optional<int> ParseSpeed(std::string_view text) {
  int speed = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), speed);
  if (error != std::errc{} || end != text.data() + text.size() || speed < 1 || speed > kMaxSpeed)
    return std::nullopt;
  return speed;
}
