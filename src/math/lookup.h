// The bindings of pattern variables that rule matching collects: each
// pattern variable with the expression bound to it.
//
// A binding refers to both nodes and owns neither; the collection owns only
// the pairs, which end with it.
#pragma once

#include <memory>
#include <vector>

#include "math/math_only_obj.h"
#include "persist/collection.h"

namespace tavlin {

class TLookup : public TObject {
public:
  TLookup(const TMathOnlyObj* pattern, const TMathOnlyObj* binding) : Pattern(pattern), Binding(binding) {}

  const TMathOnlyObj* Pattern;
  const TMathOnlyObj* Binding;
};

class TLookupCollection : public TCollection {
public:
  void AddBinding(const TMathOnlyObj* pattern, const TMathOnlyObj* binding);
  // Forgets every binding; their pairs serve the next ones, so that a
  // table kept from match to match allocates nothing.
  void ClearBindings();
  // The first binding whose pattern has node's name; none without one.
  TLookup* FindBinding(const TMathOnlyObj& node) const;
  // A pooled copy of the expression bound to node's name, or of node itself
  // when it is unbound; a bound copy keeps node's style code.
  TNodePtr Substitute(const TMathOnlyObj& node) const;
  // As Substitute, but the bound expression itself is taken out of the
  // tree it lies in (TakeOut), which the caller may change: that tree is
  // about to be dropped and each binding is taken at most once.
  TNodePtr Take(const TMathOnlyObj& node) const;

private:
  std::vector<std::unique_ptr<TLookup>> Spare;
};

}  // namespace tavlin
