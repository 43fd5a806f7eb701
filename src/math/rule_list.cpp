/*
 * Orders rules by set number and passes their ownership in and out through unique pointers.
 */
#include "math/rule_list.h"

namespace tavlin {

void TRuleList::Load(TObjectStream& stream) {
  TSortedCollection::Load(stream);
  // The base Load ends by taking Duplicates from the file, so Allow has to be set again after it.
  Duplicates = Allow;
}

int TRuleList::Compare(TKey key1, TKey key2) const {
  const int16_t a = *static_cast<const int16_t*>(key1);
  const int16_t b = *static_cast<const int16_t*>(key2);
  return a < b ? -1 : a > b ? 1 : 0;
}

void TRuleList::Insert(std::unique_ptr<TRuleObj> rule) {
  if (!rule) return;
  Add(std::move(rule));
}

std::unique_ptr<TRuleObj> TRuleList::Remove(const TRuleObj* rule) {
  if (!rule) return nullptr;
  const int index = IndexOf(rule);
  if (index < 0) return nullptr;
  return std::unique_ptr<TRuleObj>(static_cast<TRuleObj*>(Delete(index)));
}

}  // namespace tavlin
