#include "editing/mouse_highlight.h"

#include "document/doc_collection.h"
#include "document/undo_stack.h"
#include "editing/queue_obj.h"
#include "math/math_obj.h"
#include "support/message_box.h"
#include "text/caret.h"
#include "text/paragraph.h"

namespace tavlin {

std::unique_ptr<TDisplayObj> TMouseHighlightObj::CloneMe() const {
  auto clone = std::make_unique<TMouseHighlightObj>(DC, Caret, FileUse, Document, View);
  clone->Assign(*this);
  return clone;
}

void TMouseHighlightObj::MouseDown(TLPoint point) {
  SetSelection(THighlightMode::Sweep, dynamic_cast<TCharDispObj*>(Document.ObjectAt(point.X, point.Y)));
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
  FirstIndex = static_cast<int16_t>(first);
  LastIndex = static_cast<int16_t>(last);
  MouseMove(point);
  SweepCaret = std::make_unique<TPointObj>(Caret.X, Caret.Y);
}

void TMouseHighlightObj::MouseMove(TLPoint point) {
  if (SweepPoint) *SweepPoint = TPointObj(point.X, point.Y);
  int first = 0;
  int last = -1;
  CandidateItems(point, first, last);
  SelKind = ClassifySweep(point, first, last);
  if (SelKind == TSelKind::NothingSwept) SelKind = TSelKind::Equation;
  Caret.HideNow();
  SweepItems(point, first, last, SelKind, SelKind != TSelKind::Equations && SelKind != TSelKind::Equation);
}

void TMouseHighlightObj::CaretAtLineTop() {
  CaretModeAt(Caret.X, Document.LineY(Caret.X, Caret.Y, TWhichLine::At));
  SelKind = TSelKind::Text;
}

void TMouseHighlightObj::MouseUp(uint8_t button, TLPoint point) {
  if (button != input::mbLeft) {
    Beep();
    return;
  }
  MouseMove(point);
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
  SweepPoint.reset();
  SweepCaret.reset();
}

}  // namespace tavlin
