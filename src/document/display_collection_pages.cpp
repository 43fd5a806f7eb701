// Pagination: the soft page breaks that divide the document into pages.
#include <algorithm>
#include <climits>

#include "document/defaults.h"
#include "document/display_collection.h"
#include "document/page_collection.h"
#include "text/break_obj.h"
#include "text/old_controls.h"
#include "text/paragraph.h"

namespace tavlin {

TSoftPageBrkObj* TDisplayCollection::LastSoftBreak() const {
  const auto& breaks = Breaks();
  for (auto it = breaks.rbegin(); it != breaks.rend(); ++it)
    if (auto* soft = dynamic_cast<TSoftPageBrkObj*>(*it)) return soft;
  return nullptr;
}

TBreakObj* TDisplayCollection::NextForcedBreak(int32_t y) const {
  for (TBreakObj* brk : Breaks()) {
    const bool forced = brk->BreakKind == TBreakKind::HardPage || brk->BreakKind == TBreakKind::NewPageSection;
    if (brk->GetY(TAnchor::TopLeft) > y && forced) return brk;
  }
  return nullptr;
}

void TDisplayCollection::Paginate(int32_t limit) {
  // Pages below the last object show nothing but the page's end.
  limit = static_cast<int32_t>(std::min<int64_t>(limit, int64_t(Bottom) + PageHeightAt(Bottom)));
  int32_t y = 0, carry = 0, paperY = 0;
  // Objects before the one that the last page end crossed end above it, so
  // the search for the next crossing starts there: a keystroke paginates
  // from the page it is on, not from the top of the document.
  int scan = 0;
  if (const TSoftPageBrkObj* last = LastSoftBreak()) {
    y = last->GetY(TAnchor::MiddleLeft);
    carry = last->Carry;
    paperY = last->PaperY;
    scan = std::clamp<int>(last->ObjIndex, 0, std::max(GetCount() - 1, 0));
  }
  TBreakObj* forced = NextForcedBreak(y);
  // Each page end takes a place in the collection: the pages below the
  // last one it has room for stay undivided, however far down the
  // document's objects reach or however short its pages are.
  while (y < limit && GetCount() < MaxCollectionSize) {
    const int32_t h = PrintableHeightAt(y);
    if (forced && int64_t(y) + h - carry >= forced->GetY(TAnchor::MiddleLeft)) {
      paperY += PageHeightAt(y) + PageGap;
      y = forced->GetY(TAnchor::MiddleLeft);
      carry = forced->Carry;
      forced = NextForcedBreak(y);
      continue;
    }
    paperY += PageHeightAt(y) + PageGap;
    y += h - carry;
    carry = 0;
    if (y > limit) break;

    // The object that the page's end crosses begins the next page from the
    // top of its line there.
    const TLRect band{INT32_MIN / 2, y, INT32_MAX / 2, y + 1};
    int index = -1;
    for (; scan < GetCount(); ++scan) {
      TDisplayObj& obj = *Object(scan);
      if (obj.GetY(TAnchor::TopLeft) > y) break;
      if (!obj.IsBreak() && obj.IntersectsRect(band)) {
        index = scan;
        break;
      }
    }
    int32_t lineTop = y;
    if (index >= 0) {
      TDisplayObj& obj = *Object(index);
      if (auto* paragraph = dynamic_cast<TParagraphObj*>(&obj)) {
        if (!paragraph->LineTop(y, TWhichLine::At, lineTop)) lineTop = paragraph->GetY(TAnchor::TopLeft);
      } else {
        const int32_t top = obj.GetY(TAnchor::TopLeft);
        lineTop = LineY(LeftMarginAt(obj.GetX(TAnchor::TopLeft), top), top, TWhichLine::At);
      }
    }
    auto brk = std::make_unique<TSoftPageBrkObj>(&GetDefaults().DefaultStyle(), y, paperY);
    const int32_t c = y - lineTop;
    brk->Carry = static_cast<int16_t>(c > 0 && c < h ? std::min<int32_t>(c, INT16_MAX) : 0);
    brk->ObjIndex = static_cast<int16_t>(std::clamp(index >= 0 ? index : PositionOf(0, y), 0, int(INT16_MAX)));
    TSoftPageBrkObj* placed = brk.get();
    Add(std::move(brk));
    Bottom = std::max(Bottom, placed->GetY(TAnchor::BottomLeft));
    CheckPlaced(*placed);
    if (OnInsert) OnInsert(*placed);
    carry = placed->Carry;
  }
  RemoveSoftBreaksBelow(y);
}

void TDisplayCollection::RemoveSoftBreaksBelow(int32_t y) {
  // The index of breaks names the soft breaks to remove without a walk over
  // the objects, and keeps up with their removal.
  const auto gone = [y](const TBreakObj* brk) {
    return brk->GetY(TAnchor::TopLeft) >= y && dynamic_cast<const TSoftPageBrkObj*>(brk);
  };
  const auto& breaks = Breaks();
  if (OldPageBreaks == 0) {
    std::vector<TBreakObj*> leaving;
    for (TBreakObj* brk : breaks)
      if (gone(brk)) leaving.push_back(brk);
    if (leaving.empty()) return;
    int32_t removedBottom = 0;
    // From the last, so that the indexes of the others stay.
    for (auto it = leaving.rbegin(); it != leaving.rend(); ++it) {
      TPosCollection::Delete(IndexOf(*it));
      removedBottom = std::max(removedBottom, (*it)->GetY(TAnchor::BottomLeft));
    }
    const std::vector<std::unique_ptr<TDisplayObj>> removed(leaving.begin(), leaving.end());
    BreakIndex.erase(std::remove_if(BreakIndex.begin(), BreakIndex.end(), gone), BreakIndex.end());
    IndexedCount = GetCount();
    if (removedBottom >= Bottom) RecomputeBottom();
    CheckInvariants();
    if (OnRemove)
      for (const auto& obj : removed) OnRemove(*obj);
    return;
  }
  // Old page breaks are not indexed: they go in one walk with the soft
  // breaks.
  std::vector<TObject*> kept;
  std::vector<std::unique_ptr<TDisplayObj>> removed;
  kept.reserve(static_cast<std::size_t>(GetCount()));
  for (TObject* item : *this) {
    auto* obj = static_cast<TDisplayObj*>(item);
    if ((obj->IsBreak() && gone(static_cast<TBreakObj*>(obj))) || IsOldPageBreak(*obj))
      removed.emplace_back(obj);
    else
      kept.push_back(obj);
  }
  if (removed.empty()) return;
  Reorder(kept);
  RecomputeBottom();
  CheckInvariants();
  if (OnRemove)
    for (const auto& obj : removed) OnRemove(*obj);
}

}  // namespace tavlin
