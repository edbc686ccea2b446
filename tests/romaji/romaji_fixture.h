// Fixture for engine tests: a filled table and an empty user dictionary before and after each
// test, so no test sees another's dictionary entries.
#pragma once

#include <gtest/gtest.h>

#include "romaji/romaji.h"

namespace tsuzurion::testing {

// Cases that run the step bound of the dictionary step to its end (10^8 steps and more) take
// minutes under AddressSanitizer; the plain build runs them and checks the same logic.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kRunsWholeStepBounds = false;
#else
inline constexpr bool kRunsWholeStepBounds = true;
#endif

class RomajiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitRomajiTable();
    ClearDictionary();
  }
  void TearDown() override { ClearDictionary(); }
  static void ClearDictionary() {
    for (auto& s : strUserBefore)
      s.clear();
    for (auto& s : strUserAfter)
      s.clear();
  }
};

}  // namespace tsuzurion::testing
