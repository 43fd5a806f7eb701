/*
 * Words the depth error and throws it for the store scope.
 */
#include "math/expr_depth.h"

#include "persist/errors.h"

namespace tavlin {

std::string TooDeepText() {
  return "nested more than " + std::to_string(MaxExprDepth) + " levels deep";
}

// Thrown before the scope's constructor raises Active, so the count stays balanced though no
// destructor runs.
void TExprStoreScope::Refuse(const char* where) {
  throw Exception(std::string(where) + " - The expression is " + TooDeepText());
}

}  // namespace tavlin
