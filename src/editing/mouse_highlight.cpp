/*
 * Follows a mouse gesture from button-down to button-up, turns it into a selection, and moves
 * selected objects to a new place. MouseDown sets the anchor and starting range and then acts as a
 * first MouseMove; each move classifies the sweep again and updates the highlights, and MouseUp
 * makes a last move before it settles the final mode. SavedHighlight links the steps of a
 * Ctrl-sweep: SetMode fills it on entering and restores from it on leaving, and the button
 * handlers test it to choose how to end.
 */
#include "editing/mouse_highlight.h"

#include "document/doc_collection.h"
#include "document/undo_stack.h"
#include "editing/queue_obj.h"
#include "math/math_obj.h"
#include "persist/key_list.h"
#include "styles/style_list.h"
#include "support/message_box.h"
#include "text/caret.h"
#include "text/paragraph.h"

namespace tavlin {

TMouseHighlightObj::~TMouseHighlightObj() = default;

std::unique_ptr<TDisplayObj> TMouseHighlightObj::CloneMe() const {
  auto clone = std::make_unique<TMouseHighlightObj>(DC, Caret, FileUse, Document, View);
  clone->Assign(*this);
  return clone;
}

// The sweep points are copied as new objects, so that neither highlight owns the other's. From a
// highlight that is not a mouse highlight only the base part is taken, and the points here stay.
void TMouseHighlightObj::Assign(const TBaseHighlightObj& other) {
  TBaseHighlightObj::Assign(other);
  const auto* mouse = dynamic_cast<const TMouseHighlightObj*>(&other);
  if (!mouse) return;
  SweepPoint = mouse->SweepPoint ? std::make_unique<TPointObj>(*mouse->SweepPoint) : nullptr;
  SweepCaret = mouse->SweepCaret ? std::make_unique<TPointObj>(*mouse->SweepCaret) : nullptr;
}

void TMouseHighlightObj::SetMode(THighlightMode mode) {
  // Both flags are worked out before the base call changes Mode. Going from Ctrl-sweep to
  // Ctrl-sweep sets neither, so the saved highlight is not overwritten.
  const bool entering = mode == THighlightMode::CtrlSweep && Mode != THighlightMode::CtrlSweep;
  const bool leaving = Mode == THighlightMode::CtrlSweep && mode != THighlightMode::CtrlSweep;
  if (entering) {
    SetSecondary(true);
    std::unique_ptr<TDisplayObj> clone = CloneMe();
    SavedHighlight.reset(static_cast<TBaseHighlightObj*>(clone.release()));
  }
  TBaseHighlightObj::SetMode(mode);
  if (leaving && SavedHighlight) {
    // Taken out of the member first, so that SavedHighlight is already empty while the old state
    // is put back.
    const std::unique_ptr<TBaseHighlightObj> saved = std::move(SavedHighlight);
    saved->SetSecondary(false);
    Assign(*saved);
  }
}

void TMouseHighlightObj::MouseDown(TLPoint point, uint8_t shift) {
  // A Ctrl-sweep whose button-up never came ends without a drop first.
  if (SavedHighlight) EndCtrlSweep(0);
  auto* obj = dynamic_cast<TCharDispObj*>(Document.ObjectAt(point.X, point.Y));
  if ((shift & ssCtrl) && HasMathHighlight(0, TDisplayState::Selected)) {
    // Made before SetSelection, so that the record is built from the highlight as it was before
    // the Ctrl-sweep.
    PendingUndo = std::make_unique<THighlightUndo>(*this, uaCtrlSweep, Caret);
    SetSelection(THighlightMode::CtrlSweep, obj);
  } else {
    SetSelection(THighlightMode::Sweep, obj);
  }
  if (Document.UndoStack) Document.UndoStack->ResetMerge();
  SelKind = TSelKind::NothingSwept;
  AnchorPoint = std::make_unique<TPointObj>(point.X, point.Y);
  // Begun between objects, the sweep is anchored where the button went
  // down, not where the caret stood before.
  if (!AnchorObj) AnchorIndex = static_cast<int16_t>(Document.IndexAt(point.X, point.Y));
  SweepPoint = std::make_unique<TPointObj>(point.X, point.Y);
  int first = 0;
  int last = -1;
  GetItems(point, first, last);
  // Replaces the range of the earlier selection, which CandidateItems and SweepItems would
  // otherwise only widen. It needs AnchorIndex, so it comes after the anchor is settled.
  FirstIndex = static_cast<int16_t>(first);
  LastIndex = static_cast<int16_t>(last);
  MouseMove(point);
  // Read after MouseMove, which places the caret.
  SweepCaret = std::make_unique<TPointObj>(Caret.X, Caret.Y);
}

void TMouseHighlightObj::MouseMove(TLPoint point) {
  if (SweepPoint) *SweepPoint = TPointObj(point.X, point.Y);
  int first = 0;
  int last = -1;
  CandidateItems(point, first, last);
  SelKind = ClassifySweep(point, first, last);
  // An empty sweep is treated as an equation sweep with no equation: the caret follows the bare
  // point, and EndSweep, finding no object, puts it on the line.
  if (SelKind == TSelKind::NothingSwept) SelKind = TSelKind::Equation;
  Caret.HideNow();
  SweepItems(point, first, last, SelKind, SelKind != TSelKind::Equations && SelKind != TSelKind::Equation);
}

void TMouseHighlightObj::CaretAtLineTop() {
  CaretModeAt(Caret.X, Document.LineY(Caret.X, Caret.Y, TWhichLine::At));
  SelKind = TSelKind::Text;
}

void TMouseHighlightObj::MouseUp(uint8_t button, TLPoint point, uint8_t shift) {
  if (button != input::mbLeft) {
    Beep();
    return;
  }
  // Brings the sweep to the release point, which no earlier move need have reported.
  MouseMove(point);
  if (SavedHighlight) {
    EndCtrlSweep(shift);
  } else {
    EndSweep();
  }
  SweepPoint.reset();
  SweepCaret.reset();
}

// An equation sweep ends on the anchor object, or on the highlighted equation if the sweep began
// between objects; with neither, the caret goes to the line. A press and release in text that
// selects nothing ends as a caret in that paragraph. The rest becomes a block.
void TMouseHighlightObj::EndSweep() {
  if (SelKind == TSelKind::Equation) {
    TDisplayObj* chosen = AnchorObj;
    if (!chosen)
      for (TDisplayObj* item : RangeItems())
        if (dynamic_cast<TMathObj*>(item) && item->HasState(TDisplayState::Selected)) chosen = item;
    if (auto* obj = dynamic_cast<TCharDispObj*>(chosen))
      SetSelection(dynamic_cast<TMathObj*>(obj) ? THighlightMode::Equation : THighlightMode::Block, obj);
    else
      CaretAtLineTop();
  } else if (SelKind == TSelKind::Text && Paragraph && !Paragraph->IsSelected()) {
    SetSelection(THighlightMode::Caret, Paragraph);
  } else {
    SetMode(THighlightMode::Block);
  }
}

// The objects are copied, deleted and inserted again at an offset. The offset is how far the top
// left corner moved: from X 100 to 130, every copy shifts by 30. Deleting without join keeps the
// rows where they were, so the offset still fits.
void TMouseHighlightObj::MoveTo(int32_t x, int32_t y, TAnchor anchor) {
  const TLRect box = GetBounds();
  TDisplayObj::MoveTo(x, y, anchor);
  const int32_t dx = GetX(TAnchor::TopLeft) - box.Left;
  const int32_t dy = GetY(TAnchor::TopLeft) - box.Top;
  std::unique_ptr<TDisplayCollection> copy = CopySelection();
  // Only tested for null later and never followed, since the object may be gone after DeleteItems.
  const TCharDispObj* anchorBefore = AnchorObj;
  DeleteItems(false);
  TStyleList& styles = Document.GetStyles();
  // An anchor among the moved items is gone with them: its copy's place
  // is the first moved item's.
  const bool anchorGone = anchorBefore && !AnchorObj;
  while (copy->GetCount() > 0) {
    std::unique_ptr<TDisplayObj> item(static_cast<TDisplayObj*>(copy->Delete(0)));
    // CopySelection bound the styles to the copy's own list, which goes when this method returns,
    // so they are bound to the document's list again.
    if (auto* character = dynamic_cast<TCharDispObj*>(item.get())) character->RebindStyle(styles);
    // Pushed before SetPos, so the record is built while the item is still at its old position.
    if (Document.UndoStack) Document.UndoStack->Push(std::make_unique<TMoveUndo>(*item, uaFurther));
    item->SetPos(item->GetX(item->Anchor) + dx, item->GetY(item->Anchor) + dy, item->Anchor);
    if (auto* paragraph = dynamic_cast<TParagraphObj*>(item.get()))
      paragraph->SetSelection(0, paragraph->TextLength());
    else
      item->Select();
    // Ownership passes to the document here, so from now on the object is reached through the
    // returned pointer.
    TDisplayObj* placed = Document.InsertNew(std::move(item), 0, uaFurther, TInsertMode::Restored);
    ItemInserted(*placed);
    if (anchorGone && !AnchorObj) AnchorObj = dynamic_cast<TCharDispObj*>(placed);
  }
  LayoutValid = 0;
}

}  // namespace tavlin
