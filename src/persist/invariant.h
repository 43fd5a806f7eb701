// Checks of the rules a class states for its state ("what always holds").
//
// A class that states such rules checks them in a `CheckInvariants() const`
// at the end of the operations that can break them (loading, editing,
// layout), one TAVLIN_INVARIANT per rule in the class's own words. The
// checks run in debug builds only: there a broken rule is a fault of the
// program, reported with where it was found and the class's words, and the
// program aborts, so a test sees it at once. Release builds compile the
// checks away; `if constexpr (!InvariantsChecked) return;` at the top of a
// CheckInvariants keeps its own loops out of them too.
#pragma once

#include <string_view>

namespace tavlin {

#ifdef NDEBUG
inline constexpr bool InvariantsChecked = false;
#else
inline constexpr bool InvariantsChecked = true;
#endif

// Writes "<file>:<line>: <owner>: invariant broken: <rule>" to the error
// output and aborts.
[[noreturn]] void InvariantBroken(std::string_view owner, std::string_view rule, const char* file, int line);

}  // namespace tavlin

// Checks one rule of owner's state. (A macro for the place of the check:
// the clang that builds the fuzzers and the lint has no source_location.)
#define TAVLIN_INVARIANT(holds, owner, rule)                                    \
  do {                                                                          \
    if constexpr (::tavlin::InvariantsChecked)                                  \
      if (!(holds)) ::tavlin::InvariantBroken(owner, rule, __FILE__, __LINE__); \
  } while (false)
