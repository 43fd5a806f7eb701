/*
 * Keeps a window's selection as an index range plus state flags held by the document's items.
 * Selecting goes through SetMode, which clears old highlights while the old range still points at
 * them, and then StartAt, which collapses the range onto one object or onto the caret. Queries,
 * painting and undo records walk RangeItems and test each item's state, so the range may be wider
 * than what is highlighted. When the document changes, ItemInserted and ItemRemoved shift the
 * indices and drop stale pointers. The box is computed lazily: clearing LayoutValid makes the next
 * GetBounds run Layout.
 */
#include "editing/base_highlight.h"

#include <algorithm>
#include <limits>

#include "display/mover.h"
#include "display/set_obj.h"
#include "document/doc_collection.h"
#include "document/file_manager.h"
#include "document/file_use_obj.h"
#include "document/highlight_undo.h"
#include "math/math_obj.h"
#include "math/math_only_obj.h"
#include "text/attr_list.h"
#include "text/caret.h"
#include "text/paragraph.h"

namespace tavlin {

// The references must be bound before StartAt runs, because it reads Caret and Document. Paragraph
// is still null then, so the shared caret is not moved, and constructing a clone does not disturb
// the window.
TBaseHighlightObj::TBaseHighlightObj(TDC& dc, TCaretObj& caret, TFileUseObj* fileUse, TDocCollection& document,
                                     TEditView* view)
    : DC(dc), Document(document), FileUse(fileUse), Caret(caret), View(view) {
  StartAt(nullptr);
}

TBaseHighlightObj::~TBaseHighlightObj() = default;

std::unique_ptr<TDisplayObj> TBaseHighlightObj::CloneMe() const {
  auto clone = std::make_unique<TBaseHighlightObj>(DC, Caret, FileUse, Document, View);
  clone->Assign(*this);
  return clone;
}

// The points are duplicated because each highlight owns its own; AnchorObj, CurrentObj and
// Paragraph are plain pointers into the same document and are shared.
void TBaseHighlightObj::Assign(const TBaseHighlightObj& other) {
  CopyGeometry(other);
  Bounds = other.Bounds;
  LayoutValid = other.LayoutValid;
  AnchorPoint = other.AnchorPoint ? std::make_unique<TPointObj>(*other.AnchorPoint) : nullptr;
  DragStart = other.DragStart ? std::make_unique<TPointObj>(*other.DragStart) : nullptr;
  AnchorObj = other.AnchorObj;
  CurrentObj = other.CurrentObj;
  SelCount = other.SelCount;
  AnchorIndex = other.AnchorIndex;
  FirstIndex = other.FirstIndex;
  LastIndex = other.LastIndex;
  Backward = other.Backward;
  Mode = other.Mode;
  Paragraph = other.Paragraph;
  SelKind = other.SelKind;
}

// ---------------------------------------------------------------------------
// The range

int TBaseHighlightObj::First() const {
  return std::max<int>(0, FirstIndex);
}

// An empty document gives -1 here while First() gives 0, so loops over the range do not run.
int TBaseHighlightObj::Last() const {
  return std::min<int>(LastIndex, Document.GetCount() - 1);
}

// The pointers are not owned and the list is a snapshot: an item deleted after the call leaves a
// dangling entry in it.
std::vector<TDisplayObj*> TBaseHighlightObj::RangeItems() const {
  std::vector<TDisplayObj*> items;
  for (int i = First(); i <= Last(); ++i) items.push_back(Document.At<TDisplayObj>(i));
  return items;
}

bool TBaseHighlightObj::HasHighlight(const TDisplayObj& obj, TDisplayState state) {
  // A paragraph selected to its whole text keeps its own state normal.
  return obj.HasState(state) || (state == TDisplayState::Selected && obj.IsSelected());
}

bool TBaseHighlightObj::IsHighlighted(const TDisplayObj& obj) {
  return HasHighlight(obj, TDisplayState::Selected) || HasHighlight(obj, TDisplayState::Marked);
}

// The item found at the caret is returned without being stored in CurrentObj. The index is checked
// at both ends before it is used.
TDisplayObj* TBaseHighlightObj::CurrentItem() {
  if (CurrentObj) return CurrentObj;
  const int index = Document.IndexAt(Caret.X, Caret.Y);
  return index >= 0 && index < Document.GetCount() ? Document.At<TDisplayObj>(index) : nullptr;
}

TMathObj* TBaseHighlightObj::FirstHighlightedEquation(TDisplayState state) {
  for (TDisplayObj* item : RangeItems())
    if (auto* equation = dynamic_cast<TMathObj*>(item))
      if (equation->HasState(state)) return equation;
  return nullptr;
}

// Compares addresses and never reads obj.
void TBaseHighlightObj::Forget(const TDisplayObj* obj) {
  if (AnchorObj == obj) AnchorObj = nullptr;
  if (CurrentObj == obj) CurrentObj = nullptr;
  if (Paragraph == obj) Paragraph = nullptr;
}

namespace {

// Saturates instead of wrapping: 40000 becomes 32767, where a plain cast would give -25536 and
// turn a far index or a large extent negative.
int16_t Narrow(int value) {
  return static_cast<int16_t>(
      std::clamp<int>(value, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()));
}

}  // namespace

// Call it once obj is in the document, since its index is looked up there; an object not found
// changes nothing.
void TBaseHighlightObj::ItemInserted(TDisplayObj& obj) {
  const int index = Document.IndexOf(&obj);
  if (index < 0) return;
  // An insertion at the first index pushes the whole range back: 3..5 with a new item at 3 becomes
  // 4..6. If that item is highlighted, the code below widens the range to 3..6 again and counts
  // it.
  if (index <= First()) {
    FirstIndex = Narrow(FirstIndex + 1);
    LastIndex = Narrow(LastIndex + 1);
  } else if (index <= Last()) {
    LastIndex = Narrow(LastIndex + 1);
  }
  // A control sweep highlights with Marked and the other modes with Selected, so SelCount counts
  // items in the state of the current mode.
  const TDisplayState state = Mode == THighlightMode::CtrlSweep ? TDisplayState::Marked : TDisplayState::Selected;
  if (!HasHighlight(obj, state)) return;
  SelCount = Narrow(SelCount + 1);
  FirstIndex = Narrow(std::min<int>(FirstIndex, index));
  LastIndex = Narrow(std::max<int>(LastIndex, index));
}

// Call it while obj is still in the document, otherwise its index cannot be found and neither the
// range nor the pointers are updated.
void TBaseHighlightObj::ItemRemoved(TDisplayObj& obj) {
  const int index = Document.IndexOf(&obj);
  if (index < 0) return;
  const TDisplayState state = Mode == THighlightMode::CtrlSweep ? TDisplayState::Marked : TDisplayState::Selected;
  // The count is settled before the limits move, as the test needs the old range. Afterwards 3..5
  // becomes 2..4 when item 2 leaves, and 3..4 when item 4 leaves.
  if (index >= First() && index <= Last() && HasHighlight(obj, state)) SelCount = Narrow(std::max(0, SelCount - 1));
  if (index < First()) {
    FirstIndex = Narrow(FirstIndex - 1);
    LastIndex = Narrow(LastIndex - 1);
  } else if (index <= Last()) {
    LastIndex = Narrow(LastIndex - 1);
  }
  Forget(&obj);
}

// ---------------------------------------------------------------------------
// Collapsing the selection

void TBaseHighlightObj::SetCurrent(TDisplayObj* obj) {
  auto* paragraph = dynamic_cast<TParagraphObj*>(obj);
  // The paragraph being left has its caret reset before the pointer to it is overwritten.
  if (Paragraph && Paragraph != paragraph) Paragraph->SetCaret(0);
  Paragraph = paragraph;
  CurrentObj = obj;
}

void TBaseHighlightObj::StartAt(TCharDispObj* obj) {
  SetCurrent(obj);
  // The caret goes into the paragraph first, because AnchorPoint copies its position next.
  if (Paragraph) Caret.PlaceIn(Paragraph);
  AnchorPoint = std::make_unique<TPointObj>(Caret.X, Caret.Y);
  AnchorObj = obj;
  AnchorIndex = Narrow(obj ? Document.IndexOf(obj) : Document.IndexAt(Caret.X, Caret.Y));
  FirstIndex = AnchorIndex;
  // Without an object the range is empty but keeps its place: an anchor index of 4 gives 4..3.
  LastIndex = obj ? AnchorIndex : Narrow(AnchorIndex - 1);
  SelCount = obj ? 1 : 0;
  LayoutValid = 0;
}

void TBaseHighlightObj::SetMode(THighlightMode mode) {
  // Highlights survive when a sweep or drag ends, and when a drag begins, since the selection is
  // what was swept or is being dragged. Other changes of mode clear them.
  if (Mode != THighlightMode::DragMove && Mode != THighlightMode::Sweep && mode != THighlightMode::DragMove)
    Unhighlight();
  Mode = mode;
  LayoutValid = 0;
}

void TBaseHighlightObj::SetSelection(THighlightMode mode, TCharDispObj* obj) {
  SetMode(mode);
  StartAt(obj);
  SetCurrent(obj);
}

void TBaseHighlightObj::Select(TCharDispObj* obj) {
  if (obj) obj->Invalidate(DC, 4);
  // Selecting the anchor object again repaints it but leaves mode, range and highlights as they
  // are.
  if (obj && obj == AnchorObj) return;
  if (!obj || dynamic_cast<TParagraphObj*>(obj))
    SetSelection(THighlightMode::Caret, obj);
  else if (dynamic_cast<TMathObj*>(obj))
    SetSelection(THighlightMode::Equation, obj);
  else
    SetSelection(THighlightMode::Block, obj);
}

void TBaseHighlightObj::CaretModeAt(int32_t x, int32_t y) {
  // The caret is passed to CaretTo before the selection collapses, because StartAt takes the new
  // anchor from it.
  TParagraphObj* paragraph = Document.CaretTo(x, y, TCaretTarget::Click, Caret);
  SetSelection(THighlightMode::Caret, paragraph);
}

// Clears item states only; the range and SelCount stay until StartAt resets them.
void TBaseHighlightObj::Unhighlight() {
  for (TDisplayObj* item : RangeItems()) {
    if (!IsHighlighted(*item)) continue;
    item->Deselect();
    item->Invalidate(DC, 4);
  }
}

void TBaseHighlightObj::SetSecondary(bool on) {
  for (TDisplayObj* item : RangeItems()) {
    auto* equation = dynamic_cast<TMathObj*>(item);
    // Equations not in the state being converted are skipped, so they are neither changed nor
    // repainted.
    if (!equation || !equation->HasState(on ? TDisplayState::Selected : TDisplayState::Marked)) continue;
    equation->SetMarked(on);
    equation->Invalidate(DC, 4);
  }
}

void TBaseHighlightObj::Refresh() {
  // The caret is placed before the layout because its point is the box when nothing is
  // highlighted.
  if (Paragraph) Caret.PlaceIn(Paragraph);
  Layout(DC);
}

// ---------------------------------------------------------------------------
// Geometry

int32_t TBaseHighlightObj::Layout(TDC&) {
  const int32_t oldHeight = Height;
  bool any = false;
  TLRect box{Caret.X, Caret.Y, Caret.X, Caret.Y};
  for (TDisplayObj* item : RangeItems()) {
    if (!IsHighlighted(*item)) continue;
    const TLRect r = item->GetBounds();
    // The first highlighted item replaces the caret's point instead of being joined to it, so a
    // caret elsewhere does not stretch the box.
    if (!any) {
      box = r;
      any = true;
      continue;
    }
    box.Left = std::min(box.Left, r.Left);
    box.Top = std::min(box.Top, r.Top);
    box.Right = std::max(box.Right, r.Right);
    box.Bottom = std::max(box.Bottom, r.Bottom);
  }
  // A block may be taller than a 16-bit extent: Bounds keeps the whole box.
  Bounds = box;
  X = box.Left;
  Y = box.Top;
  Anchor = TAnchor::TopLeft;
  Width = Narrow(box.Right - box.Left);
  Height = Narrow(box.Bottom - box.Top);
  LayoutValid = 1;
  // The change is measured on the clamped Height, not on Bounds.
  return Height - oldHeight;
}

TLRect TBaseHighlightObj::GetBounds() {
  if (!LayoutValid) Layout(DC);
  return Bounds;
}

bool TBaseHighlightObj::Contains(int32_t x, int32_t y) {
  const TLRect r = GetBounds();
  // The right and bottom edges are outside: with Right at 90, x = 89 is in and 90 is not. A box
  // without width or height contains no point.
  return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
}

TWhereIs TBaseHighlightObj::WhereIs(int32_t x, int32_t y) {
  if (Contains(x, y)) return TWhereIs::Inside;
  const TLRect r = GetBounds();
  // Vertical position is decided first, so a point both above and left of the box is Above.
  if (y < r.Top) return TWhereIs::Above;
  if (y >= r.Bottom) return TWhereIs::Below;
  if (x < r.Left) return TWhereIs::Left;
  if (x >= r.Right) return TWhereIs::Right;
  return TWhereIs::Inside;
}

TLRect TBaseHighlightObj::GetFocusRect() {
  return Caret.GetRect();
}

// ---------------------------------------------------------------------------
// Equations and records

bool TBaseHighlightObj::HasMathHighlight(int ruleFilter, TDisplayState state) {
  for (TDisplayObj* item : RangeItems()) {
    auto* equation = dynamic_cast<TMathObj*>(item);
    if (!equation || (ruleFilter == 1 && equation->FindRuleMarker())) continue;
    if (equation->HasState(state)) return true;
  }
  return false;
}

std::vector<TMathDispObj*> TBaseHighlightObj::GetHighlighted(TDisplayState state) {
  std::vector<TMathDispObj*> found;
  for (TDisplayObj* item : RangeItems())
    if (auto* equation = dynamic_cast<TMathObj*>(item)) equation->CollectInState(found, state);
  return found;
}

TSetPtr TBaseHighlightObj::GetHighlightedSet(TDisplayState state) {
  const std::vector<TMathDispObj*> parts = GetHighlighted(state);
  TSetPtr set;
  for (TMathDispObj* part : parts) {
    auto* expr = dynamic_cast<TMathObj*>(part);
    // Highlighted parts that are not TMathObj are passed over, so the set can stay null even when
    // parts is not empty.
    if (!expr) continue;
    if (!set) set.reset(NewSet(0));
    // Equal names are kept apart: each highlighted part is one member.
    set->Insert(TMathOnlyObj::FromMathObj(*expr).release());
  }
  return set;
}

// Reads the selected state only, so equations with just a secondary highlight yield no record.
// Take the records before Unhighlight clears that state.
std::vector<std::unique_ptr<TUndo>> TBaseHighlightObj::SaveHighlights(uint8_t action) {
  std::vector<std::unique_ptr<TUndo>> records;
  for (TDisplayObj* item : RangeItems()) {
    if (!item) continue;  // a collection may hold nil items
    if (auto* equation = dynamic_cast<TMathObj*>(item)) {
      if (equation->HasState(TDisplayState::Selected))
        records.push_back(std::make_unique<TExprHighlightUndo>(*equation, action));
    } else if (auto* paragraph = dynamic_cast<TParagraphObj*>(item)) {
      if (paragraph->IsSelected()) records.push_back(std::make_unique<TTextHighlightUndo>(paragraph, action));
    } else if (item->IsSelected()) {
      records.push_back(std::make_unique<TObjectHighlightUndo>(*item, action));
    }
  }
  return records;
}

std::string TBaseHighlightObj::GetStatusText() {
  TAttrJumpObj* jump = Paragraph ? Paragraph->JumpAtCaret() : nullptr;
  if (!jump || !jump->Target) return " ";
  if (!jump->Target->HasLocation() || !FileUse) return jump->Target->Path();
  // A target kept relative to a named location shows where that location
  // now lies.
  std::unique_ptr<TFileNameObj> resolved = jump->Target->Copy();
  // Resolving alters the name it is given, so it works on a copy and the jump keeps its stored
  // target.
  FileUse->Manager.ResolveLocation(*resolved);
  return resolved->Path();
}

}  // namespace tavlin
