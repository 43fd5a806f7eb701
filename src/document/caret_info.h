// The lines around the caret, as the editing code needs them to move the
// caret up and down and to decide what Enter, Backspace and Delete do.
//
// Each rectangle is one grid line: left margin, top, column right and
// bottom, at the caret's x; the break fields name the break standing on
// the line above or below, or none.
#pragma once

#include <cstdint>

#include "persist/object.h"
#include "support/dc.h"

namespace tavlin {

class TBreakObj;

// Where the caret stands in its paragraph.
inline constexpr uint8_t ckStart = 0;
inline constexpr uint8_t ckInside = 1;
inline constexpr uint8_t ckEnd = 2;
inline constexpr uint8_t ckNoParagraph = 3;

class TCaretInfo : public TObject {
public:
  uint8_t Kind = ckNoParagraph;
  TBreakObj* BreakAbove = nullptr;
  TBreakObj* BreakBelow = nullptr;
  TLRect AboveRect;
  TLRect LineRect;
  TLRect BelowRect;
};

}  // namespace tavlin
