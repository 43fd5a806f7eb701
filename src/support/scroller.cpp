/*
 * Turns scroll codes and thumb positions into a new view position, moves the window's pixels by
 * the difference and sets the thumbs to match. VScroll and HScroll go through ScrollBy or
 * ScrollTo, which limits the vertical position, shifts or invalidates the window and ends in
 * UpdateBars. The pages that SetPageSize computes feed that limit, the thumb scaling and the
 * choice between shifting and repainting, so after a resize it has to run before SetRange.
 */
#include "support/scroller.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "support/number_utils.h"

namespace tavlin {

namespace {

int32_t Saturate32(int64_t v) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

int16_t Saturate16(int v) {
  return static_cast<int16_t>(
      std::clamp<int>(v, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()));
}

// Position to thumb and back on one axis; a range within the bar maps one
// to one.
int32_t ThumbOf(int32_t position, int32_t range, int16_t page) {
  if (range <= MaxScrollBarPos) return position;
  // The last position is range - page and lands on 32767 - page: with range 100000 and page 100,
  // position 99900 gives thumb 32667.
  return RoundToInt32(static_cast<long double>(MaxScrollBarPos - page) / (int64_t(range) - page) * position);
}

int32_t PositionOf(int32_t thumb, int32_t range, int16_t page) {
  if (range <= MaxScrollBarPos) return thumb;
  // A page as tall as the whole bar leaves one thumb position: the end.
  if (page >= MaxScrollBarPos) return thumb > 0 ? Saturate32(int64_t(range) - page) : 0;
  // The inverse scale of ThumbOf; page is below 32767 here, so the divisor cannot be zero.
  return RoundToInt32(static_cast<long double>(int64_t(range) - page) / (MaxScrollBarPos - page) * thumb);
}

bool IsShown(const TScrollBarControl* bar) {
  return bar && bar->IsVisible();
}

}  // namespace

TScroller::TScroller(TDC& surface, TScrollBarControl* vertBar, TScrollBarControl* horzBar)
    : Surface(surface), HorzBar(horzBar), VertBar(vertBar) {}

int32_t TScroller::XThumb(int32_t position) const {
  return ThumbOf(position, XRange, XPage);
}
int32_t TScroller::YThumb(int32_t position) const {
  return ThumbOf(position, YRange, YPage);
}
int32_t TScroller::XPosOfThumb(int32_t thumb) const {
  return PositionOf(thumb, XRange, XPage);
}
int32_t TScroller::YPosOfThumb(int32_t thumb) const {
  return PositionOf(thumb, YRange, YPage);
}

void TScroller::SetPageSize() {
  if (!Surface.Control) return;
  const QSize client = Surface.Control->ClientSize();
  ClientWidth = Saturate16(client.width());
  ClientHeight = Saturate16(client.height());
  // An empty client area or a zero unit keeps the previous pages, which also avoids dividing by
  // zero.
  if (ClientWidth != 0 && ClientHeight != 0 && XUnit > 0 && YUnit > 0) {
    // 639 pixels at 16 per unit give 640 / 16 - 1 = 39 units.
    XPage = Saturate16((ClientWidth + 1) / XUnit - 1);
    YPage = Saturate16((ClientHeight + 1) / YUnit - 1);
  }
}

void TScroller::SetRange(int32_t x, int32_t y) {
  XRange = std::max(0, x);
  YRange = std::max(0, y);
  if (HorzBar) HorzBar->SetRange(std::min(XRange, MaxScrollBarPos));
  if (VertBar) VertBar->SetRange(std::min(YRange, MaxScrollBarPos));
  // Needed although ScrollTo ends in UpdateBars, because ScrollTo returns early when the position
  // stays the same.
  UpdateBars();
  ScrollTo(std::min(x, XPos), std::min(y, YPos));
}

void TScroller::ScrollTo(int32_t x, int32_t y) {
  TWindowControl* window = Surface.Control;
  if (!window || window->WindowHandle() == 0) return;
  // The limit at 0 comes last, so a range of 50 with a page of 100 yields 0 and not -50.
  y = static_cast<int32_t>(std::max<int64_t>(0, std::min<int64_t>(y, int64_t(YRange) - YPage)));
  if (x == XPos && y == YPos) return;
  // After a move of a page or more on either axis no visible part can be reused, so everything is
  // repainted.
  if (std::abs(int64_t(y) - YPos) >= YPage || std::abs(int64_t(x) - XPos) >= XPage) {
    window->Invalidate(std::nullopt, true);
  } else {
    window->ScrollPixels(RoundToInt32(static_cast<long double>(int64_t(XPos) - x) * XUnit * Surface.Zoom),
                         RoundToInt32(static_cast<long double>(int64_t(YPos) - y) * YUnit * Surface.Zoom));
  }
  // Stored before UpdateNow, so that painting it sets off uses the new position.
  XPos = x;
  YPos = y;
  window->UpdateNow();
  UpdateBars();
}

void TScroller::ScrollBy(int32_t dx, int32_t dy) {
  // Summed in 64 bits, so a step near the end of the range saturates instead of wrapping.
  ScrollTo(Saturate32(int64_t(XPos) + dx), Saturate32(int64_t(YPos) + dy));
}

void TScroller::UpdateBars() {
  bool reset = false;
  // An axis without a visible bar is held at 0, even if ScrollTo has just moved it.
  if (!IsShown(HorzBar) && XPos != 0) {
    XPos = 0;
    reset = true;
  }
  if (!IsShown(VertBar) && YPos != 0) {
    YPos = 0;
    reset = true;
  }
  // The horizontal position may lie outside its range, so the thumb is clamped to the bar.
  if (HorzBar) HorzBar->SetThumb(std::clamp(XThumb(XPos), 0, MaxScrollBarPos), true);
  if (VertBar) VertBar->SetThumb(std::clamp(YThumb(YPos), 0, MaxScrollBarPos), true);
  if (reset && Surface.Control) Surface.Control->Invalidate(std::nullopt, true);
}

void TScroller::VScroll(TScrollCode code, int32_t thumb) {
  switch (code) {
    case TScrollCode::LineUp: ScrollBy(0, -YLine); break;
    case TScrollCode::LineDown: ScrollBy(0, YLine); break;
    case TScrollCode::PageUp: ScrollBy(0, -YPage); break;
    case TScrollCode::PageDown: ScrollBy(0, YPage); break;
    case TScrollCode::ThumbPosition:
    case TScrollCode::ThumbTrack: ScrollTo(XPos, YPosOfThumb(thumb)); break;
    default: break;
  }
}

void TScroller::HScroll(TScrollCode code, int32_t thumb) {
  switch (code) {
    case TScrollCode::LineUp: ScrollBy(-XLine, 0); break;
    case TScrollCode::LineDown: ScrollBy(XLine, 0); break;
    case TScrollCode::PageUp: ScrollBy(-XPage, 0); break;
    case TScrollCode::PageDown: ScrollBy(XPage, 0); break;
    case TScrollCode::ThumbPosition:
    case TScrollCode::ThumbTrack: ScrollTo(XPosOfThumb(thumb), YPos); break;
    default: break;
  }
}

}  // namespace tavlin
