#include "screen/cp437.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

// The literals are converted while compiling: these hold before any test runs.
static_assert("TORVELIK"_cp437 == "TORVELIK");
static_assert("░▒▓█"_cp437 == "\xB0\xB1\xB2\xDB");
static_assert("╔═╗║╚╝"_cp437 == "\xC9\xCD\xBB\xBA\xC8\xBC");
static_assert("┌─┐│└┘■"_cp437 == "\xDA\xC4\xBF\xB3\xC0\xD9\xFE");
static_assert(""_cp437.empty());

// Texts converted while running, such as typed names, come out the same, with "?" for a
// character the code page lacks and for bytes that are not UTF-8.
TEST(Cp437, RunTimeConversionAgreesWithTheLiterals) {
  EXPECT_EQ(ToCp437("één ░ █"), "één ░ █"_cp437);
  EXPECT_EQ(ToCp437("€"), "?");
  EXPECT_EQ(ToCp437("a\xFF"
                    "b"),
            "a?b");
}

}  // namespace
