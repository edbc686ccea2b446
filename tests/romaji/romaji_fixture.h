// Fixture for engine tests: a user dictionary of the test's own, empty at its start.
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
  void ClearDictionary() { dictionary = {}; }
  // The entries a test sets; empty at the start of each test.
  UserDictionary dictionary;
};

}  // namespace tsuzurion::testing
