#pragma once

#include <libintl.h>

#include <string>
#include <string_view>

// The program's own messages outside the game screen (usage, errors, the note on sound): written
// in English and shown in the user's language through gettext, from the catalogue that the front
// end binds. The game's screens are never translated.
#define _(english) gettext(english)

// A printf format, translated already, with its values filled in.
std::string Formatted(const char* format, ...) __attribute__((format(printf, 1, 2)));

// `text` made safe to show in a message on a terminal: control characters (C0, DEL and the C1
// range) and bytes that are not UTF-8 are written as escapes ("\e", "\n", "\x7f", "\u009b"),
// as is the backslash itself ("\\"); everything else is kept as it is.
std::string Printable(std::string_view text);

// "…" in a UTF-8 locale (LC_CTYPE as set up), "..." in any other.
std::string_view LocaleEllipsis();

// A value repeated in a message: its EchoedPart (screen/echoed.h) as Printable shows it, and
// `ellipsis` when more followed.
std::string Echoed(std::string_view text, std::string_view ellipsis = LocaleEllipsis());
