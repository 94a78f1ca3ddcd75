#include "screen/cp437.h"

#include <string_view>

// The program's texts are converted while compiling, so these checks hold once this file builds.
namespace {

static_assert("TORVELIK"_cp437 == "TORVELIK");
static_assert("één"_cp437 == "\x82\x82n");
static_assert("░▒▓█"_cp437 == "\xB0\xB1\xB2\xDB");
static_assert("╔═╗║╚╝"_cp437 == "\xC9\xCD\xBB\xBA\xC8\xBC");
static_assert("┌─┐│└┘■"_cp437 == "\xDA\xC4\xBF\xB3\xC0\xD9\xFE");
static_assert(""_cp437.empty());

}  // namespace
