// The document as a whole: attaching it to its window, its size, the
// preview, painting, undo and redo, and the overrides that drop soft page
// breaks below a change.
#include "document/doc_collection.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "display/paint_info.h"
#include "document/defaults.h"
#include "document/page_collection.h"
#include "document/page_preview.h"
#include "document/undo_stack.h"
#include "styles/style_list.h"
#include "support/scroller.h"
#include "support/units.h"
#include "text/break_obj.h"
#include "text/old_controls.h"
#include "text/page_setup.h"
#include "text/paragraph.h"

namespace tavlin {

namespace {

// Plain and restoring insertions and deletions leave the soft breaks alone.
bool KeepsSoftBreaks(TInsertMode mode) {
  return mode == TInsertMode::Plain || mode == TInsertMode::Restored;
}

}  // namespace

TDocCollection::TDocCollection(TDefaults* defaults) : TDisplayCollection(defaults) {}

// The preview refers to the objects; it goes before them.
TDocCollection::~TDocCollection() {
  Preview.reset();
}

// ---------------------------------------------------------------------------
// Attaching

void TDocCollection::Attach(TDC& dc) {
  Surface = &dc;
  RedoStack = std::make_unique<TUndoStack>();
  UndoStack = std::make_unique<TUndoStack>();
  UndoStack->OnPush = [this](TUndo& record) {
    // A forced code is what the record will carry.
    const uint8_t code = UndoStack->ForceAction != uaNone ? UndoStack->ForceAction : record.Action;
    if (code != uaSelection && code != uaFurther) RedoStack->FreeAll();
  };

  // Old page breaks go with the soft ones: pagination makes them anew.
  DropSoftBreaks(0);
  dc.BeginDraw();
  TDrawEnd drawEnd(dc);

  // Format controls of old files become page setups in their place.
  TStyleObj* style = &GetDefaults().DefaultStyle();
  std::vector<std::pair<int, std::unique_ptr<TDisplayObj>>> converted;
  for (int i = 0; i < GetCount(); ++i)
    if (std::unique_ptr<TDisplayObj> made = ConvertOldForm(*Object(i), style))
      converted.emplace_back(i, std::move(made));
  if (!converted.empty()) {
    if (OnRemove)
      for (const auto& entry : converted) OnRemove(*Object(entry.first));
    std::vector<TObject*> order(begin(), end());
    std::vector<std::unique_ptr<TDisplayObj>> old;
    old.reserve(converted.size());
    for (auto& [index, made] : converted) {
      old.emplace_back(Object(index));
      order[static_cast<std::size_t>(index)] = made.release();
    }
    Reorder(order);
    for (const auto& entry : converted)
      if (OnInsert) OnInsert(*Object(entry.first));
  }

  // Each object takes the controls of the section it stands in, then the
  // whole document is laid out once from the top, every object moving by
  // the growth above it and snapping to the grid: one pass, in order.
  LinkSections();
  RelayoutFrom(dc, 0, uaNone, GetCount());
  ShiftBelow(0, 0, uaNone, false, 0);
}

// ---------------------------------------------------------------------------
// Size and styles

int32_t TDocCollection::DocWidth() {
  if (PreviewMode == pmNormal) return MaxPageWidth();
  int32_t widest = 0;
  for (TObject* item : EnsurePreview()) {
    const TLRect& r = static_cast<TPageCollection*>(item)->PageRect;
    widest = std::max(widest, r.Right - r.Left);
  }
  return widest;
}

int32_t TDocCollection::DocHeight() {
  if (PreviewMode == pmNormal) return Bottom;
  const TPgPreviewCollection& preview = EnsurePreview();
  if (preview.GetCount() == 0) return PageHeightAt(0);
  const TPageCollection& last = *preview.Page(preview.GetCount() - 1);
  return last.PaperY + (last.PageRect.Bottom - last.PageRect.Top);
}

TStyleObj& TDocCollection::StyleAt(int32_t x, int32_t y) {
  if (auto* paragraph = static_cast<TParagraphObj*>(LastBefore(typeid(TParagraphObj), x, y)))
    if (TStyleObj* style = paragraph->Style; style && style->NextStyle) return *style->NextStyle;
  return GetStyles().TextStyle();
}

int32_t TDocCollection::TextStartAt(int32_t x, int32_t y) {
  const int16_t indent = StyleAt(x, y).ParaData.GetLeftIndent();
  return LeftMarginAt(x, y) + PointsToLogical(static_cast<double>(indent) / TwipsPerPoint);
}

// ---------------------------------------------------------------------------
// Undo and redo

void TDocCollection::Undo() {
  MoveStep(UndoStack.get(), RedoStack.get());
}

void TDocCollection::Redo() {
  MoveStep(RedoStack.get(), UndoStack.get());
}

void TDocCollection::MoveStep(TUndoStack* from, TUndoStack* to) {
  if (!from || !to || from->IsEmpty()) throw Exception("TDocumentWin.EditUndoClick - Illegal undo");
  if (!Surface) throw Exception("TDocCollection.Undo - No surface");
  DropSoftBreaks(0);
  Surface->BeginDraw();
  TDrawEnd drawEnd(*Surface);
  UndoStep(*from, *to, *Surface, OnUndo);
}

void TDocCollection::DropSoftBreaks(int32_t y) {
  Preview.reset();
  RemoveSoftBreaksBelow(y);
}

// ---------------------------------------------------------------------------
// The preview

void TDocCollection::SetPreviewMode(uint8_t mode) {
  PreviewMode = mode;
  if (mode == pmNormal)
    Preview.reset();
  else
    EnsurePreview();
  CheckInvariants();
}

TPgPreviewCollection& TDocCollection::GetPreviewDoc() {
  if (PreviewMode == pmNormal) throw Exception("Nil PreviewDoc in TDocCollection.GetPreviewDoc");
  return EnsurePreview();
}

TPgPreviewCollection& TDocCollection::EnsurePreview() {
  if (!Preview) Preview = std::make_unique<TPgPreviewCollection>(*this);
  CheckInvariants();
  return *Preview;
}

TPageCollection* TDocCollection::PageAt(int n) {
  if (PreviewMode == pmNormal) return nullptr;
  TPgPreviewCollection& preview = EnsurePreview();
  if (n < 1 || n > preview.GetCount()) return nullptr;
  return preview.Page(n - 1);
}

// ---------------------------------------------------------------------------
// Painting

void TDocCollection::Paint(TDC& dc, const QRect& clientRect, const TScroller& scroller, uint16_t options) {
  const TLRect device{clientRect.left(), clientRect.top(), clientRect.left() + clientRect.width(),
                      clientRect.top() + clientRect.height()};
  int32_t scrollX = 0, scrollY = 0;
  dc.PixelsToLogical(scroller.XPos * scroller.XUnit, scroller.YPos * scroller.YUnit, scrollX, scrollY);
  TPaintInfo info;
  info.Options = options;

  if ((options & poPagePreview) && PreviewMode != pmNormal) {
    for (TObject* item : EnsurePreview()) {
      auto& page = *static_cast<TPageCollection*>(item);
      dc.SetOrigin(scrollX - PageGap, scrollY - (page.PaperY - page.PageRect.Top));
      dc.DeviceRectToDoc(device, info.ClipRect);
      if (!LRectsOverlap(page.PageRect, info.ClipRect)) continue;
      const TLRect& r = page.PageRect;
      info.PageWidth = r.Right - r.Left;
      info.PageHeight = r.Bottom - r.Top;
      page.Paint(dc, info);
    }
    return;
  }

  // Pagination may free breaks that pages made for printing refer to.
  Preview.reset();
  dc.SetOrigin(scrollX, scrollY);
  dc.DeviceRectToDoc(device, info.ClipRect);
  Paginate(info.ClipRect.Bottom);
  info.PageWidth = PageWidthAt(info.ClipRect.Top);
  info.PageHeight = PageHeightAt(info.ClipRect.Top);
  PaintAll(dc, info);
}

// ---------------------------------------------------------------------------
// Changes that may move what lies below a point drop the soft breaks there

void TDocCollection::ApplySection(int index, bool shift) {
  index = std::max(index, 0);
  if (index >= GetCount()) return;
  // The soft breaks go first, so find the first governed object that stays.
  TDisplayObj* first = nullptr;
  for (int i = index; i < GetCount() && !first; ++i)
    if (!dynamic_cast<TSoftPageBrkObj*>(Object(i))) first = Object(i);
  DropSoftBreaks(Object(index)->GetY(TAnchor::TopLeft));
  if (first) TDisplayCollection::ApplySection(IndexOf(first), shift);
}

// A shift records every object it moves, so a soft break in its way would
// leave a record naming an object that pagination frees: whatever the
// mode, an insertion that shifts drops them first.
void TDocCollection::InsertObject(TDisplayObj* obj, int32_t shiftBy, uint8_t undoKind, TInsertMode mode) {
  if (obj && (!KeepsSoftBreaks(mode) || shiftBy != 0)) DropSoftBreaks(obj->GetY(TAnchor::TopLeft));
  Preview.reset();
  TDisplayCollection::InsertObject(obj, shiftBy, undoKind, mode);
}

std::unique_ptr<TDisplayObj> TDocCollection::DeleteObject(TDisplayObj* obj, int32_t shiftBy, uint8_t undoKind,
                                                          TInsertMode mode) {
  // A soft break itself leaves as asked; the others below it stay.
  if (obj && !KeepsSoftBreaks(mode) && !dynamic_cast<TSoftPageBrkObj*>(obj) && IndexOf(obj) >= 0)
    DropSoftBreaks(obj->GetY(TAnchor::TopLeft));
  Preview.reset();
  return TDisplayCollection::DeleteObject(obj, shiftBy, undoKind, mode);
}

int32_t TDocCollection::ShiftBelow(int32_t x, int32_t y, uint8_t undoKind, bool keep, int32_t amount) {
  DropSoftBreaks(std::min(y, y + amount));
  return TDisplayCollection::ShiftBelow(x, y, undoKind, keep, amount);
}

void TDocCollection::ReplaceStyle(TStyleObj* oldStyle, TStyleObj* newStyle) {
  DropSoftBreaks(0);
  TDisplayCollection::ReplaceStyle(oldStyle, newStyle);
}

}  // namespace tavlin
