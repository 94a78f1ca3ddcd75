#pragma once

#include <optional>
#include <string_view>

// The most the game may be sped up: everything 100 times as fast.
inline constexpr int kMaxSpeed = 100;

// A speed as the player writes it, on the command line or in the page's address: a whole number
// from 1 to kMaxSpeed and nothing else.
std::optional<int> ParseSpeed(std::string_view text);
