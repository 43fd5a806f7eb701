// Death tests of the debug checks of what always holds
// (persist/invariant.h): they run the threadsafe way, which works under
// the sanitizers, and are skipped where the checks are compiled away.
#pragma once

#include <gtest/gtest.h>

#include "persist/invariant.h"

// Expects statement to stop the program at a broken rule whose words
// match the regular expression rule.
#define EXPECT_INVARIANT_BROKEN(statement, rule)                                               \
  do {                                                                                         \
    if constexpr (!::tavlin::InvariantsChecked) GTEST_SKIP() << "no checks in release builds"; \
    GTEST_FLAG_SET(death_test_style, "threadsafe");                                            \
    EXPECT_DEATH(statement, rule);                                                             \
  } while (false)
