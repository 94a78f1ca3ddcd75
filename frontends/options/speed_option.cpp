/*
 * Accepts a speed only if from_chars consumes the whole text, so "5x", "+5" and "" all give
 * nullopt.
 */
#include "frontends/options/speed_option.h"

#include <charconv>

std::optional<int> ParseSpeed(std::string_view text) {
  int speed = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), speed);
  if (error != std::errc{} || end != text.data() + text.size() || speed < 1 || speed > kMaxSpeed)
    return std::nullopt;
  return speed;
}
