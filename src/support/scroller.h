// The scroller: moves a window's view over the document and keeps the
// window's scroll bars in step.
//
// Positions and ranges are in scroll units (XUnit, YUnit pixels each; the
// document window uses pixels). Scroll bars hold 0..32767, so a longer
// range maps its positions onto the bar proportionally, and the last
// position always gives the last thumb and back. The vertical position
// stays within 0..YRange - YPage; the horizontal one is not limited, as the
// document window lets a line run past its range. The bars are seams
// (`TScrollBarControl`) that the shell adapts to its widget's bars.
#pragma once

#include <cstdint>

#include "persist/object.h"
#include "support/dc.h"

namespace tavlin {

class TScrollBarControl {
public:
  virtual ~TScrollBarControl() = default;

  // False while the window shows no such bar.
  virtual bool IsVisible() const = 0;
  // The bar runs from 0 to max.
  virtual void SetRange(int32_t max) = 0;
  virtual void SetThumb(int32_t position, bool redraw) = 0;
};

inline constexpr int32_t MaxScrollBarPos = 32767;

// The platform's scroll codes.
enum class TScrollCode : int16_t {
  LineUp = 0,
  LineDown = 1,
  PageUp = 2,
  PageDown = 3,
  ThumbPosition = 4,
  ThumbTrack = 5,
};

class TScroller : public TObject {
public:
  // Create(surface, vertBar, horzBar); a bar may be none.
  TScroller(TDC& surface, TScrollBarControl* vertBar, TScrollBarControl* horzBar);

  virtual void SetPageSize();
  virtual void VScroll(TScrollCode code, int32_t thumb);
  virtual void HScroll(TScrollCode code, int32_t thumb);

  void SetRange(int32_t x, int32_t y);
  void ScrollTo(int32_t x, int32_t y);
  void ScrollBy(int32_t dx, int32_t dy);
  void UpdateBars();

  // Thumb of a position and position of a thumb, per axis.
  int32_t XThumb(int32_t position) const;
  int32_t YThumb(int32_t position) const;
  int32_t XPosOfThumb(int32_t thumb) const;
  int32_t YPosOfThumb(int32_t thumb) const;

  TDC& Surface;
  int32_t XPos = 0;
  int32_t YPos = 0;
  int16_t XUnit = 1;
  int16_t YUnit = 1;
  int32_t XRange = 1;
  int32_t YRange = 1;
  int16_t XLine = 10;
  int16_t YLine = 10;
  int16_t XPage = 100;
  int16_t YPage = 100;
  TScrollBarControl* HorzBar;
  TScrollBarControl* VertBar;
  int16_t ClientWidth = 0;
  int16_t ClientHeight = 0;
};

}  // namespace tavlin
