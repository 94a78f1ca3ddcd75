#pragma once

#include <string>
#include <string_view>

// Reads one line in a field of maxLength cells that starts at the cursor, in the colours in
// force. Returns the text filled out with blanks to maxLength on Enter; Escape raises
// AbandonToMenu.
std::string EditField(int maxLength, std::string_view defaultText);
