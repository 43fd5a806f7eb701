// A list of sets by reference: an engine's rule and fact sets, a file's set
// list.
//
// The list does not own its sets. Who does is written where each list is
// kept: a file's set list owns the sets it made but not their members (the
// members are the expressions of rules, owned by their rule objects); an
// engine's lists refer to the file's sets, except for the sets the engine
// made for itself, which it frees.
#pragma once

#include <cstdint>

#include "display/set_obj.h"
#include "persist/collection.h"

namespace tavlin {

class TSetListObj : public TCollection {
public:
  TSetListObj() = default;
  // Forgets the sets: they belong elsewhere.
  ~TSetListObj() override { DeleteAll(); }

  int Count() const { return GetCount(); }
  TSetObj* SetAt(int index) const { return At<TSetObj>(index); }
  // The first set of that name; none without one.
  TSetObj* FindSet(int16_t nameID) const;
  // FindSet, or a new empty set of that name appended to the list.
  TSetObj* FindOrAddSet(int16_t nameID);
  // Takes every set out of the list and gives it back to the pool without
  // releasing its members, which belong to their rules.
  void FreeSets();
};

// A file's set list: it owns its sets, not their members.
class TFileSetList : public TSetListObj {
public:
  ~TFileSetList() override { FreeSets(); }
};

}  // namespace tavlin
