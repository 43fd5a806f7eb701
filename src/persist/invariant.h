// Checks of the rules a class states for its state ("what always holds").
//
// A class that states such rules checks them in a `CheckInvariants() const`
// at the end of the operations that can break them (loading, editing,
// layout). The checks run in debug builds only: there a broken rule is a
// fault of the program, reported with where it was found and the class's
// own words, and the program aborts, so a test sees it at once. Release
// builds compile the checks away; `if constexpr (!InvariantsChecked)`
// keeps a check's own loops out of them.
#pragma once

#include <source_location>
#include <string_view>

namespace tavlin {

#ifdef NDEBUG
inline constexpr bool InvariantsChecked = false;
#else
inline constexpr bool InvariantsChecked = true;
#endif

// Writes "<file>:<line>: <owner>: invariant broken: <rule>" to the error
// output and aborts.
[[noreturn]] void InvariantBroken(std::string_view owner, std::string_view rule, const std::source_location& where);

// Checks one rule of owner's state, stated in the class's own words.
inline void Invariant(bool holds, std::string_view owner, std::string_view rule,
                      const std::source_location& where = std::source_location::current()) {
  if constexpr (InvariantsChecked)
    if (!holds) InvariantBroken(owner, rule, where);
}

}  // namespace tavlin
