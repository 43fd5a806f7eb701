/*
 * Prints a broken rule with its place and owner to the error output, then aborts.
 */
#include "persist/invariant.h"

#include <cstdio>
#include <cstdlib>

namespace tavlin {

void InvariantBroken(std::string_view owner, std::string_view rule, const char* file, int line) {
  // The explicit lengths are needed because a string_view need not end in a null character.
  std::fprintf(stderr, "%s:%d: %.*s: invariant broken: %.*s\n", file, line, static_cast<int>(owner.size()),
               owner.data(), static_cast<int>(rule.size()), rule.data());
  std::fflush(stderr);
  std::abort();
}

}  // namespace tavlin
