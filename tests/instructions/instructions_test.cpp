/*
 * Runs ShowInstructions on the headless backend with scripted keys and checks the page left on the
 * screen, the clicks in the tone log and the keys that are dropped. Each test calls Start first,
 * then queues keys at later clock times, and only then enters the pager. Without an Escape in the
 * script the pager never returns by itself, so those tests go through RunUntilWaitingForKey, which
 * stops it at the wait after the last key.
 */
#include <gtest/gtest.h>

#include "instructions/instructions.h"
#include "screen/console.h"
#include "tests/support/golden.h"
#include "tests/support/headless_fixture.h"
#include "tests/support/screen_text.h"
#include "ui/display.h"

namespace {

// One sub-tick after the clock's start at noon, so the key has not arrived yet while page 1 is
// being drawn.
constexpr SubTicks kLater = HeadlessBackend::kNoon + 1;
const Key kPgDnKey = Key::Extended(kPgDn);
const Key kPgUpKey = Key::Extended(kPgUp);
const Key kEsc = Key::Char(kEscape);

class Instructions : public HeadlessTest {
 protected:
  void Start(bool color) {
    UseBackend(color);
    InitDisplay();
  }

  // Keys that arrive one after the other once the pager waits.
  void Press(std::initializer_list<Key> keys) {
    // Keys come one sub-tick apart: {PgDn, Esc} arrive at kNoon + 1 and kNoon + 2.
    SubTicks when = kLater;
    for (const Key& key : keys) backend().TypeAt(when++, key);
  }

  int Clicks() {
    int clicks = 0;
    // The comparison adds 1 for a 200 Hz tone and 0 for others; the length is not looked at.
    for (const Tone& t : backend().ToneLog()) clicks += t.frequency == 200;
    return clicks;
  }

  static std::string FirstLineOfPage() { return RowText(5, 5, 75); }
};

TEST_F(Instructions, PagesOnAColourDisplay) {
  const char* golden[] = {"instructions_page1_colour", "instructions_page2_colour",
                          "instructions_page3_colour"};
  for (int page = 1; page <= 3; ++page) {
    Start(true);
    // Each PgDn arrives once the page before it is drawn: a key typed ahead would be discarded.
    for (int i = 1; i < page; ++i) backend().TypeAt(kLater + 10 * i, kPgDnKey);
    EXPECT_TRUE(RunUntilWaitingForKey(ShowInstructions));
    ExpectScreenMatchesGolden(golden[page - 1]);
  }
}

TEST_F(Instructions, FirstPageOnAMonochromeDisplay) {
  Start(false);
  EXPECT_TRUE(RunUntilWaitingForKey(ShowInstructions));
  ExpectScreenMatchesGolden("instructions_page1_mono");
}

struct KeyCase {
  std::vector<Key> keys;
  int clicks;
  const char* firstLine;  // of the page shown when the pager waits again
};

TEST_F(Instructions, PagingKeys) {
  // A key that cannot act clicks and leaves the page as it is: PgUp on page 1, the third PgDn on
  // page 3, and each of the four keys that do no paging.
  const KeyCase cases[] = {
      {{kPgUpKey}, 1, "DEELNEMERS"},
      {{kPgDnKey}, 0, "Als een speler gegooid"},
      {{kPgDnKey, kPgDnKey}, 0, "BEDIENING COMPUTER:"},
      {{kPgDnKey, kPgDnKey, kPgDnKey}, 1, "BEDIENING COMPUTER:"},
      {{kPgDnKey, kPgUpKey}, 0, "DEELNEMERS"},
      {{Key::Char('a'), Key::Char(kEnter), Key::Extended(kDown), Key::Extended(kF1)},
       4,
       "DEELNEMERS"},
  };
  for (const auto& c : cases) {
    Start(true);
    SubTicks when = kLater;
    // The time moves on before it is used, so the first key comes at kLater + 10 and the second at
    // kLater + 20.
    for (const Key& key : c.keys) backend().TypeAt(when += 10, key);
    EXPECT_TRUE(RunUntilWaitingForKey(ShowInstructions));
    EXPECT_EQ(Clicks(), c.clicks) << c.firstLine;
    EXPECT_NE(FirstLineOfPage().find(c.firstLine), std::string::npos) << FirstLineOfPage();
  }
}

TEST_F(Instructions, BackFromPage2LeavesNothingOfIt) {
  Start(true);
  backend().TypeAt(kLater, kPgDnKey);
  backend().TypeAt(kLater + 10, kPgUpKey);
  EXPECT_TRUE(RunUntilWaitingForKey(ShowInstructions));
  // Page 1 leaves rows 7, 10, 13 and 17 blank; page 2 writes on them.
  for (int row : {7, 10, 13, 17}) EXPECT_EQ(RowText(row, 5, 75), std::string(71, ' ')) << row;
}

TEST_F(Instructions, KeysTypedWhileAPageIsDrawnAreDiscarded) {
  Start(true);
  backend().TypeAt(kLater, kPgDnKey);
  // Shares its moment with the first PgDn, so it is already waiting while page 2 is drawn. If it
  // were kept, page 3 would be on the screen at the end.
  backend().TypeAt(kLater, kPgDnKey);
  backend().TypeAt(kLater + 10, kEsc);
  ShowInstructions();
  EXPECT_NE(FirstLineOfPage().find("Als een speler gegooid"), std::string::npos);
}

TEST_F(Instructions, EscapeReturnsAndTheNextCallStartsOnPage1) {
  Start(true);
  Press({kPgDnKey, kEsc});
  ShowInstructions();
  EXPECT_EQ(Clicks(), 0);
  // No keys are left for this second call, so the page it waits on is the one it opened with.
  EXPECT_TRUE(RunUntilWaitingForKey(ShowInstructions));
  EXPECT_NE(FirstLineOfPage().find("DEELNEMERS"), std::string::npos);
}

}  // namespace
