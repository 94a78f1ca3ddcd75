#pragma once

#include <string>
#include <string_view>

// What the page's address asks for: ?mono, ?speed=N, ?mute.
struct WebOptions {
  bool monochrome = false;
  int speed = 1;
  bool mute = false;
  // Empty, or one line for the player on what was wrong and left at its default.
  std::string problem;
};

// `query` is the address's search part, with or without its leading '?'.
WebOptions ParseWebOptions(std::string_view query);
