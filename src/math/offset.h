// The pairs that a copy of a math object records while it copies the parts:
// each part of the source with the part made from it, so that parents,
// scale-link targets and the baseline part of the copy can be pointed at the
// copies afterwards.
//
// Neither part is owned by a pair; the collection owns only the pairs.
#pragma once

#include "persist/collection.h"

namespace tavlin {

class TMathDispObj;

class TOffset : public TObject {
public:
  TOffset(const TMathDispObj* source, TMathDispObj* copy) : Source(source), Copy(copy) {}

  const TMathDispObj* Source;
  TMathDispObj* Copy;
};

class TOffsetCollection : public TCollection {
public:
  void AddPair(const TMathDispObj* source, TMathDispObj* copy) { Add(std::make_unique<TOffset>(source, copy)); }
  // The copy of that very part; none when it was not copied (or is none).
  TMathDispObj* CopyOf(const TMathDispObj* part) const;
};

}  // namespace tavlin
