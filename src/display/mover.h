// The frame shown while an object is dragged in the object editor.
//
// The frame is the object's box grown by FrameMargin, kept in document
// units so that a drop without movement leaves the object exactly where it
// was. Moving the frame invalidates its old and new place in the window, and
// the window's paint draws it with DrawFrame: the frame is drawn over
// whatever the window repaints instead of over a saved copy of the screen.
#pragma once

#include "display/display_obj.h"

namespace tavlin {

class TMover : public TObject {
public:
  static constexpr int32_t FrameMargin = 2;

  // x, y: the pointer's document position when the drag starts.
  TMover(TDC& surface, int32_t x, int32_t y, TDisplayObj& object);
  ~TMover() override;
  TMover(const TMover&) = delete;
  TMover& operator=(const TMover&) = delete;

  // Follows the pointer to a new document position.
  virtual void MoveTo(int32_t x, int32_t y);
  virtual void DrawFrame(TDC& dc);
  // Ends the drag, moving the object to the frame (anchored at its top-left).
  virtual void Drop();
  // Ends the drag and leaves the object where it was.
  virtual void Cancel();

  const TLRect& Frame() const { return FrameRect; }

private:
  void InvalidateFrame();
  void End();

  TDC& Surface;
  TDisplayObj& Object;
  TLPoint Last;
  TLRect FrameRect;
  TPenSpec Pen;
  bool Active = true;
};

}  // namespace tavlin
