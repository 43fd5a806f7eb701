/*
 * Counts the uses of pooled destination records and returns a record to its pool, emptied of
 * members, once the last use ends.
 */
#include "engines/dest_obj.h"

#include "display/math_name_list.h"
#include "persist/memory_cache.h"

namespace tavlin {

void TDestObj::Init(int16_t nameID) {
  NameID = nameID;
  HasTarget = 0;
  Uses = 1;
}

// Clear only forgets the pointers, so the members must have been released before.
void TDestObj::Empty() {
  Clear();
  HasTarget = 0;
}

void TDestObj::AddDest(int16_t name) {
  if (name != NameList->ResultID) HasTarget = 1;
  // A duplicate name is refused by Add, and the new member is then freed here.
  auto member = std::make_unique<TMember>(name);
  if (Add(member.get())) (void)member.release();  // the record's member now
}

void TDestObj::Release() {
  if (--Uses > 0) return;
  ReleaseMembers(*this);
  MemoryCache->PoolOf<TDestObj>().Release(this);
}

TDestPtr NewDest(int16_t number, int16_t first) {
  TDestPtr dest(MemoryCache->PoolOf<TDestObj>().Acquire(number));
  dest->AddDest(first);
  return dest;
}

void ReleaseMembers(TSetObj& set) {
  for (TObject* member : set.Members) static_cast<TMember*>(member)->Release();
  set.Clear();
}

}  // namespace tavlin
