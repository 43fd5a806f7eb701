/*
 * Holds pairs of pattern and bound expression and makes replacement nodes from them. Substitute
 * and Take both look the name up through FindBinding; one copies the bound node, the other
 * detaches it. ClearBindings moves the pairs to Spare, where AddBinding reuses them.
 */
#include "math/lookup.h"

namespace tavlin {

void TLookupCollection::AddBinding(const TMathOnlyObj* pattern, const TMathOnlyObj* binding) {
  if (Spare.empty()) {
    Add(new TLookup(pattern, binding));
    return;
  }
  std::unique_ptr<TLookup> lookup = std::move(Spare.back());
  Spare.pop_back();
  lookup->Pattern = pattern;
  lookup->Binding = binding;
  Add(lookup.release());
}

void TLookupCollection::ClearBindings() {
  for (TObject* item : *this) Spare.emplace_back(static_cast<TLookup*>(item));
  SetCount(0);
}

TLookup* TLookupCollection::FindBinding(const TMathOnlyObj& node) const {
  for (TObject* item : *this) {
    auto* lookup = static_cast<TLookup*>(item);
    if (lookup->Pattern->NameID == node.NameID) return lookup;
  }
  return nullptr;
}

TNodePtr TLookupCollection::Substitute(const TMathOnlyObj& node) const {
  const TLookup* lookup = FindBinding(node);
  if (!lookup) return TMathOnlyObj::Duplicate(node);
  TNodePtr copy = TMathOnlyObj::Duplicate(*lookup->Binding);
  // The node's style wins only where it differs from the pattern's: with pattern style 1, a node
  // of style 3 gives 3, but one of style 1 leaves the bound expression's own.
  if (lookup->Pattern->StyleCode != node.StyleCode) copy->StyleCode = node.StyleCode;
  return copy;
}

TNodePtr TLookupCollection::Take(const TMathOnlyObj& node) const {
  const TLookup* lookup = FindBinding(node);
  if (!lookup) return TMathOnlyObj::Duplicate(node);
  TNodePtr taken = TMathOnlyObj::TakeOut(const_cast<TMathOnlyObj&>(*lookup->Binding));
  if (lookup->Pattern->StyleCode != node.StyleCode) taken->StyleCode = node.StyleCode;
  return taken;
}

}  // namespace tavlin
