/*
 * Frees pooled objects and numbers the pools: a collection deletes what it refuses or still holds
 * when it ends.
 */
#include "persist/memory_cache.h"

namespace tavlin {

TMemCollection::~TMemCollection() {
  for (TObject* item : Items) delete item;
}

bool TMemCollection::Add(TObject* item) {
  if (GetCount() >= Limit) {
    delete item;
    return false;
  }
  Items.push_back(item);
  return true;
}

std::size_t TMemoryCache::NewSlot() {
  static std::size_t next = 0;
  return next++;
}

}  // namespace tavlin
