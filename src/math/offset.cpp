/*
 * Finds a copied part by the address of its source, searching the recorded pairs in order.
 */
#include "math/offset.h"

namespace tavlin {

TMathDispObj* TOffsetCollection::CopyOf(const TMathDispObj* part) const {
  if (!part) return nullptr;
  for (TObject* item : *this) {
    auto* pair = static_cast<TOffset*>(item);
    if (pair->Source == part) return pair->Copy;
  }
  return nullptr;
}

}  // namespace tavlin
