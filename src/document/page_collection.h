// One page of the page preview: the objects of the document that stand on
// it, the breaks that begin and end it, the margins in force, and its place
// among the preview's pages laid one below the other.
//
// The page only refers to its objects and breaks; the document owns them
// (a paragraph that straddles two pages is on both). Its geometry never
// uses margins that leave no printable area: those give way to the
// default margins, as everywhere in page geometry.
#pragma once

#include <cstdint>

#include "document/pos_collection.h"

namespace tavlin {

class TBreakObj;
class TMarginCtrlObj;
class TPaintInfo;

// The gap between the pages of the preview.
inline constexpr int32_t PageGap = 48;

// margins when they leave a printable area, else the default margins of
// the same orientation (portrait without margins).
const TMarginCtrlObj& PageMargins(const TMarginCtrlObj* margins);

class TPageCollection : public TPosCollection {
public:
  TPageCollection(TBreakObj* topBreak, TBreakObj* bottomBreak, const TMarginCtrlObj* margins, int32_t paperY);
  ~TPageCollection() override;

  // Sets PageRect from the top break and the margins.
  void UpdatePageRect();
  // The band of the document that the page shows.
  int32_t BandTop() const;
  int32_t BandBottom() const;

  // The paper, white and framed, and then PaintObjects.
  void Paint(TDC& dc, TPaintInfo& info);
  // Every object but the breaks that meets the clip rectangle narrowed to
  // the page's band (as printing paints a page).
  void PaintObjects(TDC& dc, const TPaintInfo& info);

  TBreakObj* TopBreak = nullptr;
  TBreakObj* BottomBreak = nullptr;
  const TMarginCtrlObj* Margins = nullptr;
  TLRect PageRect;
  int32_t PaperY = 0;
};

}  // namespace tavlin
