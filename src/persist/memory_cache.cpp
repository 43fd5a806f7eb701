/*
 * Bounds what a pool keeps and hands out the consecutive slot numbers that index pools.
 */
#include "persist/memory_cache.h"

namespace tavlin {

int TMemCollection::Add(TObject* item) {
  if (GetCount() >= MaxPooled) {
    delete item;
    return 0;
  }
  return TCollection::Add(item);
}

std::size_t TMemoryCache::NewSlot() {
  static std::size_t next = 0;
  return next++;
}

}  // namespace tavlin
