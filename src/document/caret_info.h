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
enum class TCaretKind : uint8_t { Start = 0, Inside = 1, End = 2, NoParagraph = 3 };

class TCaretInfo : public TObject {
public:
  TCaretKind Kind = TCaretKind::NoParagraph;
  TBreakObj* BreakAbove = nullptr;
  TBreakObj* BreakBelow = nullptr;
  TLRect AboveRect;
  TLRect LineRect;
  TLRect BelowRect;
};

}  // namespace tavlin
