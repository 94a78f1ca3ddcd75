#include "screen/random_generator.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace {

// The first outputs of xoshiro256** from the state {1, 2, 3, 4}, as its authors' code gives them.
TEST(RandomGenerator, MatchesTheReferenceOutputs) {
  constexpr std::array<std::uint64_t, 10> kReference = {
      11520u,
      0u,
      1509978240u,
      1215971899390074240u,
      1216172134540287360u,
      607988272756665600u,
      16172922978634559625u,
      8476171486693032832u,
      10595114339597558777u,
      2904607092377533576u,
  };
  RandomGenerator generator;
  generator.SetState({1, 2, 3, 4});
  for (std::uint64_t expected : kReference) EXPECT_EQ(generator.Next(), expected);
}

}  // namespace
