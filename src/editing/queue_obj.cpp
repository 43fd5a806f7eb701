#include "editing/queue_obj.h"

#include "persist/key_list.h"

namespace tavlin::input {

void TQKeyDown::ApplyTo(TInputTarget& target, uint16_t& lastShortCut) const {
  lastShortCut = ShortCutOf(Key, Shift);
  if (target.KeyDown(*this)) lastShortCut = 0;
}

void TQKeyPress::ApplyTo(TInputTarget& target, uint16_t& lastShortCut) const {
  if (lastShortCut != 0) target.KeyPress(*this, lastShortCut);
}

void TQMouseDown::ApplyTo(TInputTarget& target, uint16_t&) const { target.MouseDown(*this); }

void TQMouseUp::ApplyTo(TInputTarget& target, uint16_t&) const { target.MouseUp(*this); }

void TQMouseDblClick::ApplyTo(TInputTarget& target, uint16_t&) const { target.DblClick(*this); }

}  // namespace tavlin::input
