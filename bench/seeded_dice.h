#pragma once

#include <cstdint>
#include <optional>
#include <random>

// Dice from one fixed seed whatever the clock says, so that every run plays the same match.
template <typename Machine>
class SeededDice : public Machine {
 public:
  using Machine::Machine;

  std::optional<double> ForcedRandom() override {
    return std::generate_canonical<double, 53>(dice_);
  }

 private:
  static constexpr std::uint64_t kDiceSeed = 20261217;
  std::mt19937_64 dice_{kDiceSeed};
};
