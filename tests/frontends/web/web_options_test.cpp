/*
 * Checks how the query part of a web address becomes options. Parsing has no separate failure
 * result: whatever cannot be used is described in `problem`, while the rest of the query still
 * takes effect. The first table therefore expects an empty `problem`, and the second compares the
 * Dutch message in full.
 */
#include "frontends/web/web_options.h"

#include <gtest/gtest.h>

#include <string>

TEST(WebOptions, GoodAddresses) {
  struct Case {
    const char* query;
    bool monochrome;
    int speed;
    bool mute;
  };
  // The leading question mark may be missing, and empty parts, as in "&&" or after a last "&", are
  // passed over. A switch is on when named alone or given 1 or true; 0 leaves it off without a
  // complaint.
  const Case cases[] = {
      {"", false, 1, false},
      {"?", false, 1, false},
      {"?mono", true, 1, false},
      {"mono", true, 1, false},
      {"?mono=1&mute=true", true, 1, true},
      {"?mono=0", false, 1, false},
      {"?speed=1", false, 1, false},
      {"?speed=100&mute", false, 100, true},
      {"?mute&&speed=7&", false, 7, true},
  };
  for (const Case& c : cases) {
    const WebOptions options = ParseWebOptions(c.query);
    EXPECT_EQ(options.monochrome, c.monochrome) << c.query;
    EXPECT_EQ(options.speed, c.speed) << c.query;
    EXPECT_EQ(options.mute, c.mute) << c.query;
    EXPECT_EQ(options.problem, "") << c.query;
  }
}

// A bad value is named on one line, and that option keeps its default; the others still count.
TEST(WebOptions, BadValuesKeepTheDefault) {
  struct Case {
    std::string query;
    bool monochrome;
    int speed;
    std::string problem;
  };
  // Exactly at the limit, so it is repeated whole; with one more 7 the message shows the first 40
  // characters and an ellipsis. Unknown names are cut the same way: 41 x's become 40 and the
  // ellipsis.
  const std::string forty(40, '7');
  // Several problems are joined by "; " in the order of the query, as the row with x and y shows.
  // "?speed" without a value is reported as an empty one, ''.
  const Case cases[] = {
      {"?speed=0", false, 1,
       "?speed wil een getal van 1 tot 100, niet '0'; er wordt op gewone snelheid gespeeld"},
      {"?speed=101&mono", true, 1,
       "?speed wil een getal van 1 tot 100, niet '101'; er wordt op gewone snelheid gespeeld"},
      {"?speed=5x", false, 1,
       "?speed wil een getal van 1 tot 100, niet '5x'; er wordt op gewone snelheid gespeeld"},
      {"?speed=-3", false, 1,
       "?speed wil een getal van 1 tot 100, niet '-3'; er wordt op gewone snelheid gespeeld"},
      {"?speed", false, 1,
       "?speed wil een getal van 1 tot 100, niet ''; er wordt op gewone snelheid gespeeld"},
      {"?speed=99999999999999999999", false, 1,
       "?speed wil een getal van 1 tot 100, niet '99999999999999999999'; er wordt op gewone "
       "snelheid gespeeld"},
      {"?mono=ja", false, 1, "?mono wil geen waarde, niet 'ja'; genegeerd"},
      {"?kleur&speed=2", false, 2, "onbekende instelling 'kleur' genegeerd"},
      {"?x&y", false, 1, "onbekende instelling 'x' genegeerd; onbekende instelling 'y' genegeerd"},
      // A value repeated on the line keeps its first 40 characters.
      {"?speed=" + forty, false, 1,
       "?speed wil een getal van 1 tot 100, niet '" + forty +
           "'; er wordt op gewone snelheid gespeeld"},
      {"?speed=" + forty + "7&mono", true, 1,
       "?speed wil een getal van 1 tot 100, niet '" + forty +
           "…'; er wordt op gewone snelheid gespeeld"},
      {"?" + std::string(41, 'x') + "=1", false, 1,
       "onbekende instelling '" + std::string(40, 'x') + "…' genegeerd"},
      {"?mute=" + std::string(1000, 'j'), false, 1,
       "?mute wil geen waarde, niet '" + std::string(40, 'j') + "…'; genegeerd"},
  };
  for (const Case& c : cases) {
    const WebOptions options = ParseWebOptions(c.query);
    EXPECT_EQ(options.monochrome, c.monochrome) << c.query;
    EXPECT_EQ(options.speed, c.speed) << c.query;
    EXPECT_EQ(options.problem, c.problem) << c.query;
  }
}
