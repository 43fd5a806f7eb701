/*
 * Checks that a broken invariant stops the process with a message that gives the source place, the
 * class and the rule.
 */
#include "persist/invariant.h"

#include <gtest/gtest.h>

#include "harness/death_tests.h"

namespace tavlin::testing {
namespace {

TEST(InvariantDeathTest, ABrokenRuleNamesItsPlaceItsClassAndItsWordsAndStops) {
  EXPECT_INVARIANT_BROKEN(TAVLIN_INVARIANT(false, "TOwner", "the count is never negative"),
                          "invariant_test\\.cpp:[0-9]+: TOwner: invariant broken: the count is never negative");
}

}  // namespace
}  // namespace tavlin::testing
