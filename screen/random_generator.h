#pragma once

#include <array>
#include <bit>
#include <cstdint>

// The console's random source: xoshiro256** (Blackman and Vigna), which passes the usual
// statistical test batteries. The game seeds it at every turn, so seeding has to be cheap: four
// steps of SplitMix64 spread the seed over the 256 bits of state, as the authors recommend.
class RandomGenerator {
 public:
  void Seed(std::uint64_t seed) {
    for (std::uint64_t& word : state_) {
      seed += 0x9E3779B97F4A7C15;
      std::uint64_t z = seed;
      z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9;
      z = (z ^ (z >> 27)) * 0x94D049BB133111EB;
      word = z ^ (z >> 31);
    }
  }

  // Starts from a state as it is given, as the authors' reference outputs do.
  void SetState(const std::array<std::uint64_t, 4>& state) { state_ = state; }

  std::uint64_t Next() {
    auto& s = state_;
    const std::uint64_t result = std::rotl(s[1] * 5, 7) * 9;
    const std::uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = std::rotl(s[3], 45);
    return result;
  }

  // The top 53 bits as a double in [0, 1), the same on every platform.
  double NextUnit() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }

 private:
  std::array<std::uint64_t, 4> state_{};
};
