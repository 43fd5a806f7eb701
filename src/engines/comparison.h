// Matching one expression against one pattern: the bindings of the
// pattern's variables to parts of the expression, and of variables in the
// expression to parts of the pattern.
//
// The bindings refer to nodes of the two trees and own only their pairs;
// they last from the match to the next Reset, so both trees must outlive
// them. Matching walks the trees with a stack of its own, so expressions of
// any depth are matched without deep recursion.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "display/member.h"
#include "math/lookup.h"
#include "math/math_only_obj.h"
#include "persist/block_pool.h"

namespace tavlin {

class TMatrixOnlyObj;

class TComparison : public TMember {
public:
  // nameID: the engine the comparison works for, 0 for rules.
  explicit TComparison(int16_t nameID = 0) : TMember(nameID) {}

  // Whether expr matches pattern; fills the binding tables.
  bool Match(const TMathOnlyObj* expr, const TMathOnlyObj* pattern);
  // Binds variable to value in table (made when none), or checks value
  // against the binding the variable has already.
  bool Bind(const TMathOnlyObj* value, const TMathOnlyObj* variable, std::unique_ptr<TLookupCollection>& table);
  // Ends both binding tables (their room is kept for the next match).
  virtual void Reset();
  // Ends the table of Bindings alone.
  void ResetBindings();

  std::unique_ptr<TLookupCollection> Bindings;
  std::unique_ptr<TLookupCollection> ReverseBindings;

private:
  using TPairs = std::vector<std::pair<const TMathOnlyObj*, const TMathOnlyObj*>, TBlockAllocator<std::pair<const TMathOnlyObj*, const TMathOnlyObj*>>>;

  // Equal sizes; then every element pair is left on work to be matched,
  // row by row.
  static bool MatchMatrix(const TMatrixOnlyObj& exprMatrix, const TMatrixOnlyObj& patternMatrix, TPairs& work);

  // The pairs still to match. Kept from one match to the next, so that
  // trying many rules in a row allocates the stack once; a match never
  // starts another on the same comparison.
  TPairs Work;
  // Emptied tables of Bindings and ReverseBindings, for the next match.
  std::unique_ptr<TLookupCollection> SpareBindings;
  std::unique_ptr<TLookupCollection> SpareReverse;
};

}  // namespace tavlin
