// A set of members: an unordered collection without duplicates by name,
// which the rule engine uses for result sets, match sets and queues.
//
// The set owns its members. Sets come from the recycling pool (`NewSet`)
// and go back with `Release`, which releases every member first; only the
// pool's own end destroys pooled sets.
#pragma once

#include "display/member.h"
#include "persist/collection.h"
#include "persist/memory_cache.h"

namespace tavlin {

class TSetObj : public TMember, public TPoolMark {
public:
  TSetObj() = default;

  // Pool protocol: a set taken from the pool gets its name; one returned
  // gives up its members without destroying them (they were released).
  void Init(int16_t nameID) { NameID = nameID; }
  void Empty() { Clear(); }

  // Releases the members and returns the set to the pool.
  void Release() override;
  // False, adding nothing, when a member with the same name is present.
  virtual bool Add(TMember* member);

  int Count() const { return Members.GetCount(); }
  // nullptr out of range.
  TMember* At(int index) const;
  TMember* TakeAt(int index);
  TMember* FindMember(int16_t nameID) const;
  bool Contains(const TMember& member) const;
  // Appends without the duplicate test.
  void Insert(TMember* member) { Members.AddShared(member); }
  void AddAll(const TSetObj* other);
  // Removes that very object (not one of the same name); it is not released.
  bool Remove(const TMember* member);
  // Forgets the members without releasing them: they belong elsewhere now.
  void Clear() { Members.SetCount(0); }
  // Destroys every member.
  void FreeAll() { Members.FreeAll(); }

  TCollection Members;
};

// A set from the pool of sets, or a new one.
TSetObj* NewSet(int16_t nameID);

}  // namespace tavlin
