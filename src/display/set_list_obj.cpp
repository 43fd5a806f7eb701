/*
 * Looks sets up by name number in list order, and appends a pooled set when none matches.
 */
#include "display/set_list_obj.h"

namespace tavlin {

TSetObj* TSetListObj::FindSet(int16_t nameID) const {
  for (TObject* item : *this)
    if (static_cast<TSetObj*>(item)->NameID == nameID) return static_cast<TSetObj*>(item);
  return nullptr;
}

TSetObj* TSetListObj::FindOrAddSet(int16_t nameID) {
  if (TSetObj* set = FindSet(nameID)) return set;
  TSetObj* set = NewSet(nameID);
  Add(set);
  return set;
}

void TSetListObj::FreeSets() {
  while (GetCount() > 0) {
    auto* set = static_cast<TSetObj*>(Delete(GetCount() - 1));
    // Emptied first, because Release would otherwise release the members as well.
    set->Clear();
    set->Release();
  }
}

}  // namespace tavlin
