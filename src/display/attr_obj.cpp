/*
 * Moves an attribute's character range along with edits to its paragraph, and reads and writes its
 * three fields in one fixed order.
 */
#include "display/attr_obj.h"

#include "persist/object_stream.h"

namespace tavlin {

void TAttrObj::Load(TObjectStream& stream) {
  Start = stream.ReadInt16();
  Length = stream.ReadInt16();
  Kind = stream.ReadByte();
}

void TAttrObj::Store(TObjectStream& stream) const {
  stream.WriteInt16(Start);
  stream.WriteInt16(Length);
  stream.WriteByte(Kind);
}

std::unique_ptr<TAttrObj> TAttrObj::CopyRange(int16_t start, int16_t length) const {
  return std::make_unique<TAttrObj>(start, length, Kind);
}

bool TAttrObj::Overlaps(const TAttrObj& other) const {
  auto between = [](int32_t v, int32_t from, int32_t to) { return from <= v && v <= to; };
  return between(other.End(), Start, End()) || between(End(), other.Start, other.End());
}

void TAttrObj::Adjust(int32_t p, int32_t d) {
  int32_t start = Start;
  int32_t length = Length;
  if (d > 0) {
    // An insertion at Start counts as inside and lengthens the range; one at End leaves it alone.
    if (Contains(p))
      length += d;
    else if (start >= p)
      start += d;
  } else if (d < 0) {
    int32_t c = p + d;
    bool pInside = Contains(p);
    bool cInside = Contains(c);
    if (pInside && cInside) {
      length += d;
    } else if (pInside) {
      // The characters from p on survive and move down to c: the range 5 to 9 with p = 7 and d =
      // -4 becomes 3 to 5.
      length += start - p;
      start = c;
    } else if (cInside) {
      length = c - start;
    } else if (c < start) {
      // A range deleted whole keeps its start and gets length 0.
      if (p >= start + length)
        length = 0;
      else
        start += d;
    }
  }
  Start = static_cast<int16_t>(start);
  Length = static_cast<int16_t>(length);
}

}  // namespace tavlin
