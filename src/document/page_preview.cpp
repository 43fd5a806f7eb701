#include "document/page_preview.h"

#include <vector>

#include "document/display_collection.h"
#include "text/break_obj.h"
#include "text/page_setup.h"
#include "text/paragraph.h"

namespace tavlin {

namespace {

const TMarginCtrlObj* MarginsAt(TDisplayCollection& doc, int32_t y) {
  return doc.PageSetupAt(0, y).FindControl<TMarginCtrlObj>();
}

}  // namespace

TPgPreviewCollection::TPgPreviewCollection(TDisplayCollection& doc) {
  doc.Paginate(doc.Bottom);

  // The breaks that end pages, in order: one page more than there are.
  std::vector<TBreakObj*> ends;
  for (TObject* item : doc)
    if (auto* brk = dynamic_cast<TBreakObj*>(item); brk && brk->BreakKind != TBreakKind::ContinuousSection)
      ends.push_back(brk);

  const TMarginCtrlObj* margins = MarginsAt(doc, 0);
  TBreakObj* top = nullptr;
  int32_t paperY = 0;
  for (std::size_t i = 0;; ++i) {
    // A document of breaks alone has a page more than the preview can
    // hold; the last page there is room for reaches to the document's end.
    const bool last = i == ends.size() || GetCount() + 1 == MaxCollectionSize;
    TBreakObj* bottom = last ? nullptr : ends[i];
    auto page = std::make_unique<TPageCollection>(top, bottom, margins, paperY);
    paperY += PageMargins(margins).PageHeight() + PageGap;
    Add(std::move(page));
    if (last) break;
    margins = MarginsAt(doc, bottom->GetY(TAnchor::TopLeft));
    top = bottom;
  }

  // Objects in order: each on the page its top is on, a paragraph also on
  // the following pages it reaches into. Appending keeps their order.
  const int pages = GetCount();
  int current = 0;
  for (TObject* item : doc) {
    auto* obj = static_cast<TDisplayObj*>(item);
    if (obj->IsBreak()) continue;
    const int32_t y = obj->GetY(TAnchor::TopLeft);
    while (current + 1 < pages && y > Page(current + 1)->TopBreak->GetY(TAnchor::MiddleLeft)) ++current;
    int on = current;
    if (on + 1 < pages && y >= Page(on + 1)->BandTop()) ++on;
    Page(on)->InsertShared(Page(on)->GetCount(), obj);
    if (!dynamic_cast<TParagraphObj*>(obj)) continue;
    for (int next = on + 1; next < pages && obj->GetY(TAnchor::BottomLeft) > Page(next)->BandTop(); ++next)
      Page(next)->InsertShared(Page(next)->GetCount(), obj);
  }
}

}  // namespace tavlin
