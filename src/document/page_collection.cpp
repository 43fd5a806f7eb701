/*
 * Works out the geometry of one preview page and paints it. The breaks give the band, the stretch
 * of the document the page shows, and the margins place the paper around it. Painting fills and
 * frames the paper first, then draws the objects over it, clipped to the band.
 */
#include "document/page_collection.h"

#include <algorithm>

#include "display/paint_info.h"
#include "text/break_obj.h"
#include "text/control_obj.h"

namespace tavlin {

const TMarginCtrlObj& PageMargins(const TMarginCtrlObj* margins) {
  static const TMarginCtrlObj portrait;
  static const TMarginCtrlObj landscape(DefaultMargin, DefaultMargin, DefaultMargin, DefaultMargin, true);
  if (margins && margins->UsableMargins()) return *margins;
  return margins && margins->Landscape ? landscape : portrait;
}

TPageCollection::TPageCollection(TBreakObj* topBreak, TBreakObj* bottomBreak, const TMarginCtrlObj* margins,
                                 int32_t paperY)
    : TopBreak(topBreak), BottomBreak(bottomBreak), Margins(margins), PaperY(paperY) {
  UpdatePageRect();
}

// The objects are the document's.
TPageCollection::~TPageCollection() {
  DeleteAll();
}

void TPageCollection::UpdatePageRect() {
  const TMarginCtrlObj& margins = PageMargins(Margins);
  PageRect.Left = 0;
  // The paper starts a top margin above the band: a band top of 1000 and a margin of 100 give 900.
  // Without a top break it is minus the margin.
  PageRect.Top = BandTop() - margins.TopMargin;
  PageRect.Bottom = PageRect.Top + margins.PageHeight();
  PageRect.Right = margins.PageWidth();
}

int32_t TPageCollection::BandTop() const {
  // With the break's middle at 5000 and a Carry of 40 the band starts at 4960, while a page ending
  // at that break reaches 5000, so the strip between shows on both.
  return TopBreak ? TopBreak->GetY(TAnchor::MiddleLeft) - TopBreak->Carry : 0;
}

int32_t TPageCollection::BandBottom() const {
  // Without a bottom break this reads PageRect, so its Top and Bottom must be set first.
  return BottomBreak ? BottomBreak->GetY(TAnchor::MiddleLeft) : PageRect.Bottom - PageMargins(Margins).BottomMargin;
}

void TPageCollection::Paint(TDC& dc, TPaintInfo& info) {
  static const QBrush paper(QColor(255, 255, 255));
  dc.FillLRect(PageRect, paper);
  const TPenSpec frame{TPenStyle::Solid, 1, ColorList->PlainColor};
  dc.FrameLRect(PageRect, &frame);
  PaintObjects(dc, info);
}

void TPageCollection::PaintObjects(TDC& dc, const TPaintInfo& info) {
  TPaintInfo band = info;
  band.BandTop = BandTop();
  band.BandBottom = BandBottom();
  band.ClipRect.Top = std::max(band.ClipRect.Top, band.BandTop);
  band.ClipRect.Bottom = std::min(band.ClipRect.Bottom, band.BandBottom);
  band.Options |= poBandOnly;
  for (TObject* item : *this) {
    auto* obj = static_cast<TDisplayObj*>(item);
    if (!obj->IsBreak() && obj->IntersectsRect(band.ClipRect)) obj->Paint(dc, band);
  }
}

}  // namespace tavlin
