#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "screen/console.h"
#include "screen/headless_backend.h"

// Every test starts on a fresh headless machine, colour unless it asks for monochrome.
class HeadlessTest : public ::testing::Test {
 protected:
  void SetUp() override { UseMachine(true); }

  void UseMachine(bool color) {
    machine_ = std::make_unique<HeadlessBackend>(color);
    AttachBackend(*machine_);
    errors().clear();
    SetErrorHandler([](int number) { errors().push_back(number); });
  }

  HeadlessBackend& machine() { return *machine_; }

  static std::vector<int>& errors() {
    static std::vector<int> list;
    return list;
  }

  // Clock ticks since the test started.
  double ElapsedTicks() const {
    return static_cast<double>(machine_->Now() - HeadlessBackend::kNoon) / kSubTicksPerTick;
  }

 private:
  std::unique_ptr<HeadlessBackend> machine_;
};
