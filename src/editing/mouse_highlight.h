// The selection swept with the left mouse button: a click places the
// caret, a drag inside one paragraph selects text, inside or onto one
// equation a part of it (equation mode on release), and anything wider a
// block.
//
// Points are in document coordinates; the window converts its mouse
// records. While the button is down the mode is THighlightMode::Sweep; SweepPoint and
// SweepCaret exist only then.
#pragma once

#include <cstdint>
#include <memory>

#include "editing/base_highlight.h"

namespace tavlin {

class TMouseHighlightObj : public TBaseHighlightObj {
public:
  using TBaseHighlightObj::TBaseHighlightObj;

  std::unique_ptr<TDisplayObj> CloneMe() const override;

  // The left button went down at the point.
  void MouseDown(TLPoint point);
  // The mouse moved with the left button held.
  void MouseMove(TLPoint point);
  // A button came up: anything but the left one is refused with a beep.
  void MouseUp(uint8_t button, TLPoint point);

  std::unique_ptr<TPointObj> SweepPoint;
  std::unique_ptr<TPointObj> SweepCaret;

private:
  // The end of a sweep that found no equation to select: caret mode at
  // the top of the line under the caret.
  void CaretAtLineTop();
};

}  // namespace tavlin
