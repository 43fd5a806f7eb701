/*
 * Checks that a TScopedValue puts a setting back when its scope ends, whether by falling through
 * or by an exception. It works on a variable directly or through a setter function.
 */
#include "support/scoped_value.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace tavlin::testing {
namespace {

TEST(ScopedValueTest, TheScopesValueGoesOnEveryWayOut) {
  std::string setting = "outer";
  {
    TScopedValue inner(setting, std::string("inner"));
    EXPECT_EQ(setting, "inner");
  }
  EXPECT_EQ(setting, "outer");
  try {
    TScopedValue inner(setting, std::string("inner"));
    // Unwinding destroys inner before the handler is entered.
    throw std::runtime_error("out");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(setting, "outer");
}

TEST(ScopedValueTest, KeepingOnlyUndoesWhatTheScopeChanged) {
  int flags = 1;
  {
    // Without a new value, it only remembers the current one.
    TScopedValue keep(flags);
    flags |= 6;
    EXPECT_EQ(flags, 7);
  }
  EXPECT_EQ(flags, 1);
}

TEST(ScopedValueTest, ASettingBehindASetterIsSetAndSetBack) {
  std::vector<int> calls;
  try {
    // The value to return to comes first, then the new one, so the setter sees 2 at once and 1 on
    // leaving.
    TScopedValue mode(1, 2, [&calls](int m) { calls.push_back(m); });
    EXPECT_EQ(calls, (std::vector<int>{2}));
    throw std::runtime_error("out");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(calls, (std::vector<int>{2, 1}));
}

}  // namespace
}  // namespace tavlin::testing
