/*
 * Implements a pooled set of members on top of a plain collection. Add refuses a member when
 * IsSame finds an equal one, while the taking and removing methods only drop the pointer and leave
 * the member itself to the caller.
 */
#include "display/set_obj.h"

#include "persist/memory_cache.h"

namespace tavlin {

TSetObj* NewSet(int16_t nameID) {
  return MemoryCache->PoolOf<TSetObj>().Acquire(nameID);
}

void TSetObj::Release() {
  // Members are released before the set goes back, because Empty merely forgets them.
  for (TObject* member : Members) static_cast<TMember*>(member)->Release();
  MemoryCache->PoolOf<TSetObj>().Release(this);
}

bool TSetObj::Add(TMember* member) {
  if (Contains(*member)) return false;
  Members.AddShared(member);
  return true;
}

TMember* TSetObj::At(int index) const {
  return index >= 0 && index < Count() ? Members.At<TMember>(index) : nullptr;
}

TMember* TSetObj::TakeAt(int index) {
  return index >= 0 && index < Count() ? static_cast<TMember*>(Members.Delete(index)) : nullptr;
}

TMember* TSetObj::FindMember(int16_t nameID) const {
  for (TObject* item : Members)
    if (static_cast<TMember*>(item)->NameID == nameID) return static_cast<TMember*>(item);
  return nullptr;
}

bool TSetObj::Contains(const TMember& member) const {
  for (TObject* item : Members)
    if (static_cast<const TMember*>(item)->IsSame(member)) return true;
  return false;
}

void TSetObj::AddAll(const TSetObj* other) {
  if (!other) return;
  // Both sets list the same member objects afterwards, so only one of them may release them.
  for (TObject* item : other->Members) Members.AddShared(item);
}

bool TSetObj::Remove(const TMember* member) {
  int index = Members.IndexOf(member);
  if (index < 0) return false;
  Members.Delete(index);
  return true;
}

}  // namespace tavlin
