// Sections, shifting, snapping to the line grid and relayout.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "document/display_collection.h"
#include "document/undo_stack.h"
#include "text/break_obj.h"
#include "text/page_setup.h"
#include "text/paragraph.h"

namespace tavlin {

namespace {

// Lays obj out (when its layout is stale) and repaints it; the change of
// its height.
int32_t InvalidateChange(TDisplayObj& obj, TDC& dc, int32_t margin) {
  // Read before Invalidate, which can lay the object out again and replace Height; the result is
  // above 0 when the object grew.
  const int32_t old = obj.Height;
  obj.Invalidate(dc, margin);
  return obj.Height - old;
}

// Repaints the bounds where the object stands now and lays nothing out. A move therefore needs one
// call before it for the old place and a repaint after it for the new one.
void InvalidateBounds(TDC& dc, TDisplayObj& obj, int32_t margin) {
  TLRect r = obj.GetBounds();
  InflateLRect(r, margin);
  dc.InvalidateLRect(r, true);
}

}  // namespace

void TDisplayCollection::MoveDown(TDisplayObj& obj, int32_t d) {
  obj.SetPos(obj.X, obj.Y + d, obj.Anchor);
}

// Blocks are the objects whose bottom starts the line grid anew in SnapY and GridY. Soft page
// breaks are left out because Paginate can place them in the middle of a paragraph.
bool TDisplayCollection::IsBlock(const TDisplayObj& obj) {
  if (dynamic_cast<const TParagraphObj*>(&obj)) return true;
  return dynamic_cast<const TBreakObj*>(&obj) && !dynamic_cast<const TSoftPageBrkObj*>(&obj);
}

int32_t TDisplayCollection::BottomOf(int first, int last) const {
  // From the last up: with the tops rising along the list, no object
  // reaches further below its top than its 16-bit extent, so the walk ends
  // where the tops lie that far above the lowest bottom found.
  const bool byTop = OrderedByTop();
  int32_t bottom = 0;
  for (int i = last - 1; i >= first; --i) {
    const TDisplayObj& obj = *Object(i);
    if (byTop && int64_t(obj.GetY(TAnchor::TopLeft)) + INT16_MAX < bottom) break;
    bottom = std::max(bottom, obj.GetY(TAnchor::BottomLeft));
  }
  return bottom;
}

void TDisplayCollection::RecomputeBottom() {
  Bottom = BottomOf(0, GetCount());
}

// ---------------------------------------------------------------------------

void TDisplayCollection::ApplySection(int index, bool shift) {
  index = std::max(index, 0);
  if (index >= GetCount()) return;
  TPageSetupObj& section = SectionAt(index);
  int end = index;
  while (end < GetCount() && !dynamic_cast<TPageSetupObj*>(Object(end))) ++end;
  std::vector<TDisplayObj*> governed;
  governed.reserve(static_cast<std::size_t>(end - index));
  for (int i = index; i < end; ++i) governed.push_back(Object(i));
  for (TDisplayObj* obj : governed) section.ApplyControls(*obj);
  Resort(index, end);
  for (TDisplayObj* obj : governed) Relayout(*obj, shift ? TLayoutKind::Shift : TLayoutKind::Invalidate, uaFurther);
}

void TDisplayCollection::Relayout(TDisplayObj& obj, TLayoutKind kind, uint8_t undoKind) {
  const int32_t change = OnLayout ? OnLayout(obj, kind) : 0;
  if (change != 0 && dynamic_cast<TParagraphObj*>(&obj) && (kind == TLayoutKind::Shift || kind == TLayoutKind::Layout))
    ShiftBelow(obj.GetX(TAnchor::TopLeft) + 1, obj.GetY(TAnchor::TopLeft), undoKind, false, change);
}

void TDisplayCollection::ReplaceStyle(TStyleObj* oldStyle, TStyleObj* newStyle) {
  std::vector<TDisplayObj*> changed;
  for (TObject* item : *this)
    if (auto* obj = dynamic_cast<TCharDispObj*>(item); obj && obj->ReplaceStyle(oldStyle, newStyle))
      changed.push_back(obj);
  for (TDisplayObj* obj : changed) Relayout(*obj, TLayoutKind::Shift, uaNone);
}

// ---------------------------------------------------------------------------

void TDisplayCollection::ShiftAt(int32_t x, int32_t y, uint8_t undoKind, int32_t amount) {
  if (amount == 0) return;
  const int first = PositionOf(x, y);
  const int count = GetCount();
  // The moves are listed only for a record that will keep them.
  const bool recorded = UndoStack && undoKind != uaNone;
  std::vector<TShiftObjUndo> shifts;
  if (recorded) shifts.reserve(static_cast<std::size_t>(count - first));
  // Bottom follows from the moved objects alone, except when one that
  // moves up holds it: then the objects above count as well. The lowest
  // object is most often the last, so the search for it goes backwards.
  int32_t movedBottom = 0;
  bool heldBottom = false;
  for (int i = count - 1; amount < 0 && i >= first && !heldBottom; --i)
    heldBottom = Object(i)->GetY(TAnchor::BottomLeft) >= Bottom;
  // Whether every object moved by amount (none was held back at 0).
  bool together = true;
  for (int i = first; i < count; ++i) {
    TDisplayObj& obj = *Object(i);
    // Up by at most as far as the object stands below 0.
    const int32_t d = amount > 0 ? amount : std::max(amount, std::min(0, -obj.GetY(TAnchor::TopLeft)));
    together = together && d == amount;
    if (d != 0) {
      MoveDown(obj, d);
      if (recorded) shifts.emplace_back(obj, d);
    }
    movedBottom = std::max(movedBottom, obj.GetY(TAnchor::BottomLeft));
  }
  // Only a move up can bring objects out of order. Moved together, the
  // moved objects keep their order among themselves, so only the first of
  // them can come to stand before the one above it.
  const bool reorder = amount < 0 && first < count &&
                       (!together || !OrderedByTop() || (first > 0 && Before(Object(first), Object(first - 1))));
  // The objects that stayed are those before first until the order is
  // restored, which may put moved ones among them.
  if (heldBottom)
    Bottom = std::max(movedBottom, BottomOf(0, first));
  else
    Bottom = std::max(Bottom, movedBottom);
  if (reorder) Resort(first, count);
  CheckInvariants();
  if (!shifts.empty()) PushUndo(std::make_unique<TShiftUndo>(std::move(shifts), undoKind));
}

int32_t TDisplayCollection::ShiftBelow(int32_t x, int32_t y, uint8_t undoKind, bool keep, int32_t amount) {
  if (amount != 0) ShiftAt(x, y, undoKind, amount);
  int32_t r = amount;
  for (int i = PositionOf(x, y); i < GetCount(); ++i) {
    TDisplayObj& obj = *Object(i);
    if (!dynamic_cast<TParagraphObj*>(&obj) && !dynamic_cast<TPageSetupObj*>(&obj) &&
        !dynamic_cast<THardPageBrkObj*>(&obj))
      continue;
    const int32_t top = obj.GetY(TAnchor::TopLeft);
    r = GridY(0, top) - top;
    if (r < 0 && !keep) r += LineHeightAt(0, top);
    ShiftFrom(top, r, undoKind);
    r += amount;
    break;
  }
  // What moved up leaves its old place to repaint below the new bottom.
  if (OnInvalidate) OnInvalidate(std::min(y, y + amount), Bottom + std::abs(amount));
  return r;
}

// Rounds y to a whole number of lines from e, toward e: with e 100 and h 40, y 190 gives 180 and y
// 90 gives 100. The division relies on UsableLeading giving a height above 0.
int32_t TDisplayCollection::GridFrom(int32_t e, int32_t y) {
  const int64_t h = DefaultLineHeight();
  return static_cast<int32_t>(e + (int64_t(y) - e) / h * h);
}

int32_t TDisplayCollection::SnapY(int index, const TDisplayObj& obj) {
  const int32_t top = obj.GetY(TAnchor::TopLeft);
  int32_t e = 0;
  for (int i = std::min(index, GetCount()) - 1; i >= 0; --i) {
    const TDisplayObj& block = *Object(i);
    if (&block == &obj || !IsBlock(block)) continue;
    e = block.GetY(TAnchor::BottomLeft);
    if (e >= top) return e;
    break;
  }
  return GridFrom(e, top);
}

int32_t TDisplayCollection::SnapAt(int index, TDisplayObj& obj, int32_t acc, std::vector<TShiftObjUndo>* records) {
  if (!dynamic_cast<TParagraphObj*>(&obj) && !dynamic_cast<TPageSetupObj*>(&obj)) return acc;
  const int32_t top = obj.GetY(TAnchor::TopLeft);
  int32_t c = SnapY(index, obj) - top;
  if (acc >= 0 && c < 0) c += LineHeightAt(0, top);
  if (acc < 0 && c > 0) c -= LineHeightAt(0, top);
  if (c != 0) {
    MoveDown(obj, c);
    if (records) records->emplace_back(obj, c);
  }
  return acc + c;
}

int32_t TDisplayCollection::SnapToGrid(TDisplayObj& obj, int32_t acc, std::vector<TShiftObjUndo>* records) {
  const int index = IndexOf(&obj);
  return SnapAt(index >= 0 ? index : PositionOf(obj.GetX(TAnchor::TopLeft), obj.GetY(TAnchor::TopLeft)), obj, acc,
                records);
}

int32_t TDisplayCollection::RelayoutFrom(TDC& dc, int index, uint8_t undoKind, int count) {
  index = std::max(index, 0);
  const int end = GetCount();
  // The list keeps its order while the objects move; earlier objects are
  // the ones already placed, as if each were taken out and added again.
  std::vector<TDisplayObj*> objects;
  for (int i = index; i < end; ++i) objects.push_back(Object(i));
  std::vector<TShiftObjUndo> shifts;
  int32_t s = 0;
  bool snapping = true;
  for (int i = index; i < end; ++i) {
    TDisplayObj& obj = *objects[static_cast<std::size_t>(i - index)];
    if (s != 0) {
      InvalidateBounds(dc, obj, TRepaintMargin::Object);
      MoveDown(obj, s);
      shifts.emplace_back(obj, s);
    }
    if (i <= count) s += InvalidateChange(obj, dc, TRepaintMargin::Object);
    if (snapping) {
      s = SnapAt(i, obj, s, &shifts);
      if (i >= count && dynamic_cast<TParagraphObj*>(&obj)) snapping = false;
    } else if (s != 0) {
      InvalidateBounds(dc, obj, TRepaintMargin::Object);
    }
  }
  Resort(index, end);
  RecomputeBottom();
  CheckInvariants();
  if (!shifts.empty() && UndoStack && undoKind != uaNone)
    PushUndo(std::make_unique<TShiftUndo>(std::move(shifts), undoKind));
  return s;
}

}  // namespace tavlin
