// A range of characters in a text paragraph that carries an attribute, and
// how the range follows insertions and deletions in the text.
#pragma once

#include <cstdint>
#include <memory>

#include "persist/stream_list.h"

namespace tavlin {

class TAttrObj : public TStreamObject {
public:
  TAttrObj() = default;
  TAttrObj(int16_t start, int16_t length, uint8_t kind) : Start(start), Length(length), Kind(kind) {}

  void Load(TObjectStream& stream) override;
  void Store(TObjectStream& stream) const override;

  // A new attribute of the same kind over the given range.
  virtual std::unique_ptr<TAttrObj> CopyRange(int16_t start, int16_t length) const;

  int32_t End() const { return Start + Length; }
  bool Contains(int32_t position) const { return Start <= position && position < End(); }
  // Ranges that merely touch overlap.
  bool Overlaps(const TAttrObj& other) const;
  // Follows an insertion (d > 0) of d characters at p, or a deletion
  // (d < 0) of the characters from p + d up to p.
  void Adjust(int32_t p, int32_t d);

  int16_t Start = 0;
  int16_t Length = 0;
  uint8_t Kind = 0;
};

}  // namespace tavlin
