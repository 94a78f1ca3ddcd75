// Keys as a player types them into the real program in tmux: odd bytes, the keypad in both of
// its modes, mouse reports, and the house character.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/e2e/tmux_session.h"

namespace {

const std::string kBinary = TORVELIK_BINARY;

// Player 1's name field: row 14, columns 46 to 53.
constexpr int kNameRow = 14;
constexpr int kNameColumn = 46;
constexpr int kNameWidth = 8;

struct NameCase {
  const char* what;
  std::string term;
  std::vector<std::string> environment;
  std::function<void(TmuxSession&)> type;  // what the player types before Enter
  std::string expectedName;                // the field's 8 cells once the name is accepted
};

// Opens player 1's name field from the menu, types, accepts the name with `enter`, and gives
// the field's cells once player 2 is asked.
std::string TypedName(const NameCase& c, const std::string& enter = "Enter") {
  TmuxSession tmux(80, 25, "env TERM=" + c.term + " " + kBinary, c.environment);
  if (!tmux.WaitForText("Kies een mogelijkheid")) return "(no menu) " + tmux.Text();
  tmux.SendKeys({"1"});
  if (!tmux.WaitForText("COMPUTER? (J/N)")) return "(no question) " + tmux.Text();
  tmux.SendKeys({"n"});
  if (!tmux.WaitForText("Wat is Uw naam?")) return "(no name field) " + tmux.Text();
  c.type(tmux);
  tmux.SendKeys({enter});
  if (!tmux.WaitFor(
          [](const std::string& text) { return text.find("Speler 2") != std::string::npos; }))
    return "(name not accepted) " + tmux.Text();
  return tmux.Image().Text(kNameRow, kNameColumn, kNameWidth);
}

TEST(KeyInput, NamesTypedWithOddBytesKeypadsAndMice) {
  const NameCase cases[] = {
      {"a bad byte is skipped alone",
       "tmux-256color",
       {},
       [](TmuxSession& t) {
         t.SendBytes(
             "ab\xff"
             "cd");
       },
       "abcd    "},
      {"UTF-8 in the C locale: its bytes are skipped, the x counts",
       "tmux-256color",
       {"LC_ALL=C"},
       [](TmuxSession& t) { t.SendText("éñ€x"); },
       "x       "},
      {"UTF-8 in a UTF-8 locale; the euro sign is not in the code page",
       "tmux-256color",
       {},
       [](TmuxSession& t) { t.SendText("éñ€x"); },
       "éñx     "},
      {"the house is typed, DEL is Backspace",
       "tmux-256color",
       {},
       [](TmuxSession& t) {
         t.SendText("⌂a");
         t.SendKeys({"BSpace"});
         t.SendText("b");
       },
       "⌂b      "},
      {"mouse reports are no keys",
       "tmux-256color",
       {},
       [](TmuxSession& t) {
         t.SendBytes("\x1b[M 11");
         t.SendText("m");
         t.SendBytes("\x1b[<0;10;5M\x1b[<0;10;5m");
         t.SendText("n");
       },
       "mn      "},
  };
  for (const auto& c : cases) EXPECT_EQ(TypedName(c), c.expectedName) << c.what;
}

// tmux sends the keypad as the program has set it: application keypad mode where the terminal
// description switches it on, digits otherwise.
TEST(KeyInput, KeypadDigitsAndEnterInBothKeypadModes) {
  for (const auto& [term, applicationMode] :
       {std::pair{"tmux-256color", "1"}, std::pair{"xterm-256color", "1"},
        std::pair{"linux", "0"}}) {
    std::string keypadFlag;
    const NameCase c = {"keypad",
                        term,
                        {},
                        [&keypadFlag](TmuxSession& t) {
                          keypadFlag = t.Format("#{keypad_flag}");
                          t.SendKeys({"KP1", "KP2", "KP9", "KP0", "KP5"});
                        },
                        "12905   "};
    EXPECT_EQ(TypedName(c, "KPEnter"), c.expectedName) << term;
    EXPECT_EQ(keypadFlag, applicationMode) << term;
  }
}

// Mouse reporting an earlier program left on is switched off, at start and after fg; a report
// that still comes is no key: the menu stays, and the next key is the one that counts.
TEST(KeyInput, MouseReportingOffAtStartAndAfterFg) {
  TmuxSession tmux(80, 25, "bash --norc --noprofile", {"PS1=$ "});
  tmux.SendText("printf '\\033[?1000h\\033[?1006h'; env TERM=tmux-256color " + kBinary);
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitForText("Kies een mogelijkheid")) << tmux.Text();
  EXPECT_TRUE(tmux.WaitForFormat("#{mouse_any_flag}#{mouse_sgr_flag}", "00"));
  tmux.SendBytes("\x1b[M 11\x1b[<0;1;1M");
  tmux.SendKeys({"2"});
  EXPECT_TRUE(tmux.WaitForText("DEELNEMERS")) << tmux.Text();
  EXPECT_EQ(tmux.Text().find("COMPUTER?"), std::string::npos);

  tmux.SendKeys({"C-z"});
  ASSERT_TRUE(tmux.WaitForText("Stopped")) << tmux.Text();
  tmux.SendText("printf '\\033[?1000h\\033[?1006h'; fg");
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitForText("DEELNEMERS")) << tmux.Text();
  EXPECT_TRUE(tmux.WaitForFormat("#{mouse_any_flag}#{mouse_sgr_flag}", "00"));
}

}  // namespace
