#pragma once

#include <libintl.h>

#include <string>
#include <string_view>

// The program's own messages outside the game screen (usage, errors, the note on sound): written
// in English and shown in the user's language through gettext, from the catalogue that
// UseMessageCatalogue binds. The game's screens are never translated.
#define _(english) gettext(english)

// Takes the user's language for the program's own messages (numbers keep their C form), from
// the catalogues next to the binary in the build tree, below the prefix the game was installed
// under, or else in `installedLocaleDir`, where it was meant to be installed.
void UseMessageCatalogue(const char* installedLocaleDir);

// A printf format, translated already, with its values filled in.
std::string Formatted(const char* format, ...) __attribute__((format(printf, 1, 2)));

// `text` made safe to show in a message on a terminal: control characters (C0, DEL and the C1
// range) and bytes that are not UTF-8 are written as escapes ("\e", "\n", "\x7f", "\u009b"),
// as is the backslash itself ("\\"); everything else is kept as it is.
std::string Printable(std::string_view text);
