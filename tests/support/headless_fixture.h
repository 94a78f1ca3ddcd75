#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "screen/console.h"
#include "screen/headless_backend.h"

// Runs `routine` until it waits for a key the script no longer holds, as a player would leave
// the program standing; fails when the routine returns instead.
template <typename Routine>
::testing::AssertionResult RunUntilWaitingForKey(Routine&& routine) {
  try {
    routine();
  } catch (const KeysExhausted&) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "returned instead of waiting for a key";
}

// Every test starts on a fresh headless back end, colour unless it asks for monochrome.
class HeadlessTest : public ::testing::Test {
 protected:
  void SetUp() override { UseBackend(true); }

  void UseBackend(bool color, SubTicks start = HeadlessBackend::kNoon) {
    backend_ = std::make_unique<HeadlessBackend>(color, start);
    AttachBackend(*backend_);
    errors().clear();
    SetErrorHandler([](int number) { errors().push_back(number); });
  }

  HeadlessBackend& backend() { return *backend_; }

  static std::vector<int>& errors() {
    static std::vector<int> list;
    return list;
  }

  // Clock ticks since the test started.
  double ElapsedTicks() const {
    return static_cast<double>(backend_->Now() - HeadlessBackend::kNoon) / kSubTicksPerTick;
  }

 private:
  std::unique_ptr<HeadlessBackend> backend_;
};
