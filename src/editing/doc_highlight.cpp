/*
 * Carries a right-button drag of the selection from press to release. BeginDrag records the undo
 * step and enters DragMove, the mode without which DragOver and EndDrag return at once. DragOver
 * then moves either an outline or just the caret, and EndDrag finishes by whether Mover exists:
 * the outline is dropped, or the selection is copied and deleted. PushedCursors is shared by all
 * these steps, so each push needs its own pop.
 */
#include "editing/doc_highlight.h"

#include "display/mover.h"
#include "document/doc_collection.h"
#include "document/undo_stack.h"
#include "editing/edit_view.h"
#include "editing/mouse_highlight.h"
#include "editing/queue_obj.h"
#include "math/math_obj.h"
#include "persist/cursor_list.h"
#include "text/caret.h"
#include "text/paragraph.h"

namespace tavlin {

std::unique_ptr<TDisplayObj> TDocHighlightObj::CloneMe() const {
  auto clone = std::make_unique<TDocHighlightObj>(DC, Caret, FileUse, Document, View);
  clone->Assign(*this);
  return clone;
}

TDocHighlightObj::~TDocHighlightObj() {
  // A window that goes during a drag leaves the cursor as it was before.
  while (PushedCursors > 0) PopCursor();
}

void TDocHighlightObj::PushCursor(int16_t cursor) {
  CursorList->Push(cursor);
  ++PushedCursors;
}

void TDocHighlightObj::PopCursor() {
  // The count keeps this from popping a cursor that something else pushed.
  if (PushedCursors == 0) return;
  CursorList->Pop();
  --PushedCursors;
}

bool TDocHighlightObj::MayDropAt(TLPoint point) const {
  return point.X >= 0 && point.Y >= 0 && point.X < Document.MaxPageWidth();
}

bool TDocHighlightObj::BeginDrag(TLPoint point) {
  if (Mode == THighlightMode::DragMove || Mode == THighlightMode::CtrlSweep) return false;
  if (!Contains(point.X, point.Y)) return false;
  DragKind = TSelKind::Equations;
  for (TDisplayObj* item : RangeItems())
    if (IsHighlighted(*item) && !dynamic_cast<TMathObj*>(item)) DragKind = TSelKind::Block;
  // The undo step keeps the caret as it stood before the drag moved it.
  Record(std::make_unique<THighlightUndo>(*this, uaDragMove, Caret));
  // For equations the start is the pressed point, the origin of the outline. Otherwise it is the
  // caret's old place, saved before CaretTo moves the caret, so that EndDrag can put it back.
  if (DragKind == TSelKind::Equations) {
    DragStart = std::make_unique<TPointObj>(point.X, point.Y);
  } else {
    DragStart = std::make_unique<TPointObj>(Caret.X, Caret.Y);
    Document.CaretTo(point.X, point.Y, TCaretTarget::Click, Caret);
  }
  SetMode(THighlightMode::DragMove);
  PushCursor(crDrag);
  // Must follow SetMode, since DragOver ignores other modes. For equations it creates the outline
  // at once, with the arrow above the drag cursor.
  DragOver(point, true);
  if (View) View->CaptureMouse();
  return true;
}

void TDocHighlightObj::CancelMover() {
  // The arrow is pushed only together with a mover; popping without one would take away the drag
  // cursor.
  if (!Mover) return;
  Mover->Cancel();
  Mover.reset();
  PopCursor();
}

void TDocHighlightObj::DragOver(TLPoint point, bool rightDown) {
  if (Mode != THighlightMode::DragMove) return;
  const bool refused = !MayDropAt(point);
  // The outline goes but the drag stays on: a later move to an allowed point builds a new one from
  // the same DragStart.
  if (!rightDown || refused) {
    CancelMover();
    if (refused) Caret.SetMode(TSelKind::Block);
  } else if (DragKind == TSelKind::Equations) {
    if (!Mover && DragStart) {
      Mover = std::make_unique<TMover>(DC, DragStart->X, DragStart->Y, *this);
      PushCursor(crArrow);
      Caret.SetMode(TSelKind::Equations);
    }
    if (Mover) Mover->MoveTo(point.X, point.Y);
  } else {
    Caret.SetMode(DragKind);
  }
  Document.CaretTo(point.X, point.Y, TCaretTarget::Click, Caret);
}

void TDocHighlightObj::DropUndo() {
  // Relies on the step from BeginDrag still being the newest on the stack.
  if (Document.UndoStack) Document.UndoStack->DropLast();
}

void TDocHighlightObj::DropMover() {
  const std::unique_ptr<TMover> mover = std::move(Mover);
  // The equation being edited moves in place as a whole, whatever part of
  // it is highlighted: its editing goes on through the drag.
  const THighlightMode mode = Mode;
  if (Equation) Mode = THighlightMode::Equation;
  mover->Drop();
  Mode = mode;
  PopCursor();
  TMathObj* only = nullptr;
  int equations = 0;
  for (TDisplayObj* item : RangeItems())
    if (auto* equation = dynamic_cast<TMathObj*>(item); equation && IsHighlighted(*equation)) {
      only = equation;
      ++equations;
    }
  // A single highlighted equation becomes the selected equation; any other count stays a block.
  if (equations == 1)
    SetSelection(THighlightMode::Equation, only);
  else
    SetMode(THighlightMode::Block);
  if (AnchorObj) Caret.MoveTo(AnchorObj->GetX(TAnchor::TopLeft), AnchorObj->GetY(TAnchor::TopLeft));
}

TDisplayObj* TDocHighlightObj::MoveText(TWhereIs where) {
  // The paste goes by coordinates, so the order matters. With the selection at Y 500 to 700, a
  // drop at 300 is unaffected by deleting first; for a drop at 900, deleting first would pull the
  // text there up and 900 would no longer be the spot.
  const bool deleteFirst = where == TWhereIs::Above || where == TWhereIs::BeforeText;
  const bool insertFirst = where == TWhereIs::Below || where == TWhereIs::AfterText;
  if (!deleteFirst && !insertFirst) return nullptr;
  const std::unique_ptr<TDisplayCollection> copy = CopySelection();
  if (copy->GetCount() == 0) return nullptr;
  // The copy's styles go with it: what the document takes in must name
  // the document's own.
  for (TObject* item : *copy)
    if (auto* character = dynamic_cast<TCharDispObj*>(static_cast<TDisplayObj*>(item)))
      character->RebindStyle(Document.GetStyles());
  const TPointObj at(Caret.X, Caret.Y);
  if (deleteFirst) {
    DeleteItems(true);
    return Document.PasteAt(*copy, at.X, at.Y);
  }
  // Equations are marked for repainting where they stand now, before the paste can shift them.
  for (TDisplayObj* item : RangeItems())
    if (dynamic_cast<TMathObj*>(item)) item->Invalidate(DC, TRepaintMargin::Object);
  TDisplayObj* inserted = Document.PasteAt(*copy, at.X, at.Y);
  DeleteItems(true);
  return inserted;
}

void TDocHighlightObj::EndDrag(uint8_t button, TLPoint point) {
  if (button != input::mbRight || Mode != THighlightMode::DragMove) return;
  if (Mover) {
    DropMover();
  } else if (Contains(point.X, point.Y)) {
    DropUndo();
    SetMode(THighlightMode::Block);
    if (DragStart) Caret.MoveTo(DragStart->X, DragStart->Y);
  } else {
    THourglass hourglass;
    TDisplayObj* inserted = MoveText(WhereIs(point.X, point.Y));
    if (auto* paragraph = dynamic_cast<TParagraphObj*>(inserted)) {
      SetSelection(THighlightMode::Caret, paragraph);
    } else if (inserted) {
      CaretModeAt(inserted->GetX(TAnchor::TopLeft), inserted->GetY(TAnchor::TopLeft));
    } else {
      DropUndo();
      CaretModeAt(Caret.X, Caret.Y);
    }
  }
  // Pops the drag cursor. In an equation drag the count went from 0 to 2, and DropMover has
  // already taken it back to 1.
  PopCursor();
  DragStart.reset();
  if (View) View->ReleaseMouse();
}

}  // namespace tavlin
