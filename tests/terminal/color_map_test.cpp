#include "screen/terminal/color_map.h"

#include <gtest/gtest.h>
#include <ncurses.h>

#include <set>
#include <utility>

namespace {

struct ColorCase {
  int pc;
  short curses16;
  short curses8;
};

// The PC numbers its colours blue-green-red, curses red-green-blue.
TEST(ColorMap, PcColoursBecomeTheTerminalsOwn) {
  const ColorCase cases[] = {
      {0, COLOR_BLACK, COLOR_BLACK},      {1, COLOR_BLUE, COLOR_BLUE},
      {2, COLOR_GREEN, COLOR_GREEN},      {3, COLOR_CYAN, COLOR_CYAN},
      {4, COLOR_RED, COLOR_RED},          {5, COLOR_MAGENTA, COLOR_MAGENTA},
      {6, COLOR_YELLOW, COLOR_YELLOW},    {7, COLOR_WHITE, COLOR_WHITE},
      {8, COLOR_BLACK + 8, COLOR_BLACK},  {9, COLOR_BLUE + 8, COLOR_BLUE},
      {12, COLOR_RED + 8, COLOR_RED},     {14, COLOR_YELLOW + 8, COLOR_YELLOW},
      {15, COLOR_WHITE + 8, COLOR_WHITE},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CursesColor(c.pc, Palette::Colors16), c.curses16) << c.pc;
    EXPECT_EQ(CursesColor(c.pc, Palette::Colors8), c.curses8) << c.pc;
  }
}

struct LookCase {
  std::uint8_t attribute;
  bool blinkHidden;
  Palette palette;
  CellLook look;
};

TEST(ColorMap, LookOfAttributes) {
  constexpr auto k16 = Palette::Colors16;
  constexpr auto k8 = Palette::Colors8;
  constexpr auto kMono = Palette::Monochrome;
  const LookCase cases[] = {
      // White on red, the menu.
      {0x4F, false, k16, {COLOR_WHITE + 8, COLOR_RED}},
      {0x4F, false, k8, {COLOR_WHITE, COLOR_RED, true}},
      // Yellow on black, player 1's blocks; in 8 colours brown made bright by bold.
      {0x0E, false, k16, {COLOR_YELLOW + 8, COLOR_BLACK}},
      {0x0E, false, k8, {COLOR_YELLOW, COLOR_BLACK, true}},
      // Blinking yellow: shown, then only its background.
      {0x8E, false, k16, {COLOR_YELLOW + 8, COLOR_BLACK}},
      {0x8E, true, k16, {COLOR_WHITE, COLOR_BLACK, false, false, false, true}},
      {0x8E, true, k8, {COLOR_WHITE, COLOR_BLACK, false, false, false, true}},
      // Steady cells ignore the blink phase.
      {0x0E, true, k16, {COLOR_YELLOW + 8, COLOR_BLACK}},
      // Black on black hides its character.
      {0x00, false, k16, {COLOR_WHITE, COLOR_BLACK, false, false, false, true}},
      // Dark grey on black: in 8 colours the nearest is light grey.
      {0x08, false, k16, {COLOR_BLACK + 8, COLOR_BLACK}},
      {0x08, false, k8, {COLOR_WHITE, COLOR_BLACK}},
      // White on blue, the dice.
      {0x1F, false, k16, {COLOR_WHITE + 8, COLOR_BLUE}},
      // Monochrome: bright, normal, reverse (the quit box), hidden, underlined.
      {0x0F, false, kMono, {-1, -1, true}},
      {0x07, false, kMono, {-1, -1}},
      {0x70, false, kMono, {-1, -1, false, true}},
      {0x00, false, kMono, {-1, -1, false, false, false, true}},
      {0x01, false, kMono, {-1, -1, false, false, true}},
      {0x8F, true, kMono, {-1, -1, false, false, false, true}},
  };
  for (const auto& c : cases) {
    const CellLook look = LookOf(c.attribute, c.blinkHidden, c.palette);
    EXPECT_EQ(look, c.look) << std::hex << int{c.attribute} << " hidden " << c.blinkHidden
                            << " palette " << static_cast<int>(c.palette) << ": got "
                            << look.foreground << "/" << look.background << " bold " << look.bold
                            << " reverse " << look.reverse << " underline " << look.underline
                            << " blank " << look.blank;
  }
}

// Blanks share one colour pair per background, so all looks fit the pairs of an 8-colour
// terminal (pair 0 is the terminal's own).
TEST(ColorMap, EightColourTerminalsHaveEnoughPairs) {
  std::set<std::pair<short, short>> pairs;
  for (int attribute = 0; attribute < 256; ++attribute) {
    for (bool hidden : {false, true}) {
      const CellLook look = LookOf(static_cast<std::uint8_t>(attribute), hidden, Palette::Colors8);
      pairs.insert({look.foreground, look.background});
    }
  }
  EXPECT_LE(pairs.size(), 63u);
}

// The terminal's own colours stand for light grey on black only where it says it is dark.
TEST(ColorMap, DefaultColoursOnlyOnADarkTerminal) {
  const struct {
    const char* colorfgbg;
    bool dark;
  } cases[] = {
      {nullptr, false}, {"15;0", true},   {"7;8", true}, {"0;default;15", false}, {"0;15", false},
      {"0;7", false},   {"12;11", false}, {"", false},   {"garbage", false},      {"15;4x", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DarkDefaultColors(c.colorfgbg), c.dark) << (c.colorfgbg ? c.colorfgbg : "unset");
  }
}

}  // namespace
