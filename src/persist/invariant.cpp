#include "persist/invariant.h"

#include <cstdio>
#include <cstdlib>

namespace tavlin {

void InvariantBroken(std::string_view owner, std::string_view rule, const std::source_location& where) {
  std::fprintf(stderr, "%s:%u: %.*s: invariant broken: %.*s\n", where.file_name(), static_cast<unsigned>(where.line()),
               static_cast<int>(owner.size()), owner.data(), static_cast<int>(rule.size()), rule.data());
  std::fflush(stderr);
  std::abort();
}

}  // namespace tavlin
