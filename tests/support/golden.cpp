/*
 * Checks the emulated screen's text dump against a stored file, or stores the dump and returns
 * with nothing checked.
 */
#include "tests/support/golden.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "tests/support/screen_text.h"

void ExpectScreenMatchesGolden(const std::string& name) {
  const std::string path = std::string(GOLDEN_DIR) + "/" + name + ".txt";
  const std::string actual = ScreenDump();
  const char* update = std::getenv("UPDATE_GOLDEN");
  if (update != nullptr && std::string(update) == "1") {
    std::ofstream(path) << actual;
    return;
  }
  std::ifstream file(path);
  // A missing file ends only this function: the calling test runs on after the failure.
  ASSERT_TRUE(file.good()) << "no golden file " << path << " (run with UPDATE_GOLDEN=1)";
  std::stringstream expected;
  expected << file.rdbuf();
  EXPECT_EQ(expected.str(), actual) << "screen differs from " << path;
}
