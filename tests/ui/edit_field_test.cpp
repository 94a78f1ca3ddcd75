/*
 * Drives EditField with scripted keys and checks the text it returns, the cells it draws and where
 * the cursor stands. Press schedules keys at rising clock times, because the field throws away
 * whatever is already waiting when it starts. Run then adds the Enter that makes the field return,
 * while Waiting adds none, so the field stays open and its screen can be read in mid-entry.
 */
#include <gtest/gtest.h>

#include "screen/console.h"
#include "tests/support/headless_fixture.h"
#include "tests/support/screen_text.h"
#include "ui/edit_field.h"
#include "ui/key_answers.h"

namespace {

constexpr SubTicks kLater = HeadlessBackend::kNoon + 1;
constexpr int kRow = 14;
constexpr int kColumn = 46;

const Key kBs = Key::Char(kBackspace);
const Key kLeftKey = Key::Extended(kLeft);
const Key kRightKey = Key::Extended(kRight);
const Key kHomeKey = Key::Extended(kHome);
const Key kEndKey = Key::Extended(kEnd);
const Key kDel = Key::Extended(kDelete);
const Key kIns = Key::Extended(kInsert);

class EditFieldTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    InitConsole();
    SetColor(15, 4);
    ClearScreen();
  }

  // Text and keys that arrive one by one once the field waits.
  void Press(std::string_view text, const std::vector<Key>& keys = {}) {
    for (char ch : text) backend().TypeAt(when_++, Key::Char(static_cast<std::uint8_t>(ch)));
    for (const Key& key : keys) backend().TypeAt(when_++, key);
  }

  std::string Run(int width = 8, std::string_view defaultText = "") {
    MoveCursor(kRow, kColumn);
    SetColor(0, 7);
    // Enter is scheduled after everything Press queued, so it is the last key the field takes.
    backend().TypeAt(when_++, Key::Char(kEnter));
    return EditField(width, defaultText);
  }

  // The field waiting for its next key: the screen and the visible cursor.
  std::string Waiting(int width = 8, std::string_view defaultText = "") {
    MoveCursor(kRow, kColumn);
    SetColor(0, 7);
    EXPECT_TRUE(RunUntilWaitingForKey([&] { EditField(width, defaultText); }));
    EXPECT_EQ(CursorRow(), kRow);
    return RowText(kRow, kColumn, kColumn + width - 1);
  }

 private:
  SubTicks when_ = kLater;
};

struct Case {
  const char* name;
  const char* typed;
  std::vector<Key> keys;
  const char* result;
};

TEST_F(EditFieldTest, EditingKeys) {
  // Typing leaves the cursor after the text, and the later keys act from there. In "Right at the
  // end", AB puts the position at 3, Right appends a blank and moves to 4, and C lands there: "AB
  // C". In "Insert in a full text", the blank goes in at position 1, the text grows to nine
  // characters and H is dropped. In "Left at the first position", the second Left stays at 1, so b
  // overwrites A.
  const Case cases[] = {
      {"plain typing", "Anna", {}, "Anna    "},
      {"Enter at once gives blanks", "", {}, "        "},
      {"a ninth character is ignored", "ABCDEFGHI", {}, "ABCDEFGH"},
      {"Backspace after a full text removes the last", "ABCDEFGHI", {kBs}, "ABCDEFG "},
      {"Backspace in the middle", "ABCD", {kLeftKey, kBs}, "ABD     "},
      {"Backspace at the first position", "AB", {kHomeKey, kBs}, "AB      "},
      {"typing overwrites", "ABCD", {kHomeKey, Key::Char('x')}, "xBCD    "},
      {"Right at the end appends a blank", "AB", {kRightKey, Key::Char('C')}, "AB C    "},
      {"Right inside moves on", "ABC", {kHomeKey, kRightKey, Key::Char('x')}, "AxC     "},
      {"End goes after the text", "ABC", {kHomeKey, kEndKey, Key::Char('D')}, "ABCD    "},
      {"Delete under the cursor", "ABCD", {kHomeKey, kDel}, "BCD     "},
      {"Delete at the end does nothing", "ABCD", {kDel}, "ABCD    "},
      {"Delete on an empty text", "", {kDel}, "        "},
      {"Insert opens a blank", "ABCD", {kHomeKey, kIns, Key::Char('x')}, "xABCD   "},
      {"Insert in a full text pushes out the last", "ABCDEFGH", {kHomeKey, kIns}, " ABCDEFG"},
      {"Insert in an empty text makes a blank", "", {kIns, Key::Char('x')}, "x       "},
      {"Insert at the end of a text does nothing", "AB", {kIns, Key::Char('C')}, "ABC     "},
      {"Left at the first position", "A", {kLeftKey, kLeftKey, Key::Char('b')}, "b       "},
      {"ignored keys",
       "A",
       {Key::Char(kTab), Key::Extended(kUp), Key::Extended(kF1), Key::Extended(kPgDn)},
       "A       "},
      {"CP437 characters are typed", "\x82\x7f", {}, "\x82\x7f      "},
  };
  for (const auto& c : cases) {
    // Each case starts on a freshly cleared screen; when_ is not reset, so key times go on rising
    // from case to case.
    SetUp();
    Press(c.typed, c.keys);
    EXPECT_EQ(Run(), c.result) << c.name;
    EXPECT_EQ(backend().ToneLog().size(), 0u) << c.name << ": the field never clicks";
  }
}

TEST_F(EditFieldTest, EnterAcceptsTheDefaultText) {
  EXPECT_EQ(Run(6, "Jan"), "Jan   ");
}

TEST_F(EditFieldTest, DrawsAFieldBarAndLeavesTheCursorHiddenAtItsStart) {
  Press("Bo");
  EXPECT_EQ(Run(), "Bo      ");
  EXPECT_EQ(RowText(kRow, kColumn - 1, kColumn + 8), " Bo       ");
  // Run sets 0 on 7, which reads as 0x70 in the field's last cell; the next cell still has 15 on 4
  // from SetUp, 0x4F.
  EXPECT_EQ(ReadScreenAttr(kRow, kColumn + 7), 0x70) << "the bar is in the field colours";
  EXPECT_EQ(ReadScreenAttr(kRow, kColumn + 8), 0x4F) << "the bar is exactly the field wide";
  EXPECT_EQ(CursorRow(), kRow);
  EXPECT_EQ(CursorColumn(), kColumn);
  Delay(0);
  EXPECT_FALSE(backend().ShownCursor().visible);
}

TEST_F(EditFieldTest, CursorStandsAfterAFullField) {
  Press("ABCDEFGH");
  EXPECT_EQ(Waiting(), "ABCDEFGH");
  // Eight characters put the position at 9, one cell to the right of the field.
  EXPECT_EQ(backend().ShownCursor(), (CursorState{kRow, kColumn + 8, true}));
}

TEST_F(EditFieldTest, ARemovalLeavesNoStaleCharacter) {
  // Home and Right put the cursor on B, so Backspace removes A and the text shrinks to BCD; the D
  // drawn in the fourth cell has to be wiped.
  Press("ABCD", {kHomeKey, kRightKey, kBs});
  EXPECT_EQ(Waiting(), "BCD     ");
  EXPECT_EQ(CursorColumn(), kColumn);
}

TEST_F(EditFieldTest, KeysTypedBeforeTheFieldAreDiscarded) {
  backend().Type("XY");
  Press("Z");
  EXPECT_EQ(Run(), "Z       ");
}

TEST_F(EditFieldTest, EscapeAbandonsTheEntry) {
  Press("Anna", {Key::Char(kEscape)});
  MoveCursor(kRow, kColumn);
  EXPECT_THROW(EditField(8, ""), AbandonToMenu);
}

}  // namespace
