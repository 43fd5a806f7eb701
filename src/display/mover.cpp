/*
 * Tracks a drag: a pointer move shifts the frame by the pointer's step and asks for a repaint of
 * its old and new area, while the object stays put until Drop. Once Active is false, further calls
 * change nothing.
 */
#include "display/mover.h"

namespace tavlin {

TMover::TMover(TDC& surface, int32_t x, int32_t y, TDisplayObj& object)
    : Surface(surface),
      Object(object),
      Last{x, y},
      FrameRect(object.GetBounds()),
      Pen{TPenStyle::Solid, 0, ColorList->TextColor} {
  InflateLRect(FrameRect, FrameMargin);
  InvalidateFrame();
}

TMover::~TMover() {
  End();
}

void TMover::InvalidateFrame() {
  TLRect area = FrameRect;
  InflateLRect(area, 1);  // the pen's pixel on the outer edge
  Surface.InvalidateLRect(area, true);
}

void TMover::MoveTo(int32_t x, int32_t y) {
  if (!Active) return;
  InvalidateFrame();
  int32_t dx = x - Last.X;
  int32_t dy = y - Last.Y;
  FrameRect = {FrameRect.Left + dx, FrameRect.Top + dy, FrameRect.Right + dx, FrameRect.Bottom + dy};
  Last = {x, y};
  InvalidateFrame();
}

void TMover::DrawFrame(TDC& dc) {
  if (Active) dc.FrameLRect(FrameRect, &Pen);
}

void TMover::Drop() {
  if (!Active) return;
  // Ending first makes the destructor's End a no-op; adding FrameMargin then undoes the growth
  // made at the start.
  End();
  Object.MoveTo(FrameRect.Left + FrameMargin, FrameRect.Top + FrameMargin, TAnchor::TopLeft);
}

void TMover::Cancel() {
  End();
}

void TMover::End() {
  if (!Active) return;
  Active = false;
  InvalidateFrame();
}

}  // namespace tavlin
