// A running minimum and maximum over a numbered series of values, with the
// number of the value where each was first reached.
//
// Min and Max start at 100000000 and -100000000 (ten kilometres in
// logical units, far beyond any document coordinate) with both
// indexes 0; an extreme moves only on a strictly greater or smaller value,
// so the first value reaching it keeps its index.
#pragma once

#include <cstdint>

#include "persist/object.h"

namespace tavlin {

class TMinMaxObj : public TObject {
public:
  // first is the number of the first value that Add will see.
  explicit TMinMaxObj(int16_t first);

  void Add(int32_t v);

  int32_t Min = 100000000;
  int32_t Max = -100000000;
  int16_t MinIndex = 0;
  int16_t MaxIndex = 0;
  int16_t Index;
};

}  // namespace tavlin
