// The highlight a document window creates: the whole chain, and the
// selection moved as a whole with the right mouse button.
#pragma once

#include <cstdint>

#include "editing/equ_highlight.h"

namespace tavlin {

class TDocHighlightObj : public TEquHighlightObj {
public:
  using TEquHighlightObj::TEquHighlightObj;

  std::unique_ptr<TDisplayObj> CloneMe() const override;

  // The right button went down at the point: false when no drag begins
  // (drag or Ctrl-sweep under way, or the point outside the selection).
  bool BeginDrag(TLPoint point);
  // The mouse moved; rightDown tells whether the right button is held.
  void DragOver(TLPoint point, bool rightDown);
  // A button came up; only the right one ends the drag.
  void EndDrag(uint8_t button, TLPoint point);

  // TSelKind::Equations when every highlighted item is an equation, else
  // TSelKind::Block; set when a drag begins.
  TSelKind DragKind = TSelKind::Block;
};

}  // namespace tavlin
