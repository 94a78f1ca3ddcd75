#pragma once

// Takes the user's language for the program's own messages (numbers keep their C form), from
// the catalogues next to the binary in the build tree, below the prefix the game was installed
// under, or else in `installedLocaleDir`, where it was meant to be installed.
void UseMessageCatalogue(const char* installedLocaleDir);
