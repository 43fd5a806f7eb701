// Caret movement and extension outside equations: the arrow keys, Home,
// End and the Page keys, each plain (caret mode where the caret lands),
// with Shift (the selection extends to it) and with Ctrl.
#include <cstdlib>

#include "document/doc_collection.h"
#include "document/undo_stack.h"
#include "editing/block_highlight.h"
#include "math/math_obj.h"
#include "persist/key_list.h"
#include "support/message_box.h"
#include "text/caret.h"
#include "text/paragraph.h"

namespace tavlin {

namespace {

bool WithShift(uint8_t shift) {
  return (shift & ssShift) != 0;
}
bool WithCtrl(uint8_t shift) {
  return (shift & ssCtrl) != 0;
}
bool WithAlt(uint8_t shift) {
  return (shift & ssAlt) != 0;
}

// Shift extends only a text or block selection (or nothing swept yet),
// never a selection of equations alone.
bool Extends(TSelKind kind) {
  return kind == TSelKind::NothingSwept || kind == TSelKind::Block || kind == TSelKind::Text;
}

}  // namespace

// ---------------------------------------------------------------------------
// Steps of the caret

void TBlockHighlightObj::StepRight(bool word) {
  if (Paragraph && (word ? Paragraph->WordRight() : Paragraph->CharRight())) {
    Caret.PlaceIn(Paragraph);
    return;
  }
  SetCurrent(Document.CaretTo(Caret.X, Document.LineBelow(Caret.X, Caret.Y), TCaretTarget::LineStart, Caret));
}

void TBlockHighlightObj::StepLeft(bool word) {
  if (Paragraph && (word ? Paragraph->WordLeft() : Paragraph->CharLeft())) {
    Caret.PlaceIn(Paragraph);
    return;
  }
  // At the top of the document there is no line above to go to.
  if (Document.LineAbove(Caret.X, Caret.Y) >= Caret.Y) return;
  if (TParagraphObj* above = Document.CaretTo(Caret.X, Caret.Y, TCaretTarget::LineAbove, Caret)) {
    SetCurrent(above);
    return;
  }
  LineUp();
}

void TBlockHighlightObj::LineUp() {
  if (Document.LineAbove(Caret.X, Caret.Y) >= Caret.Y) return;
  SetCurrent(Document.CaretTo(Caret.X, Document.LineAbove(Caret.X, Caret.Y), TCaretTarget::Click, Caret));
}

void TBlockHighlightObj::LineDown() {
  SetCurrent(Document.CaretTo(Caret.X, Document.LineBelow(Caret.X, Caret.Y), TCaretTarget::Click, Caret));
}

void TBlockHighlightObj::AfterStep(uint8_t shift) {
  if (WithShift(shift))
    ExtendToCaret();
  else
    CaretModeIn(Paragraph);
}

// ---------------------------------------------------------------------------
// The keys

void TBlockHighlightObj::MoveRight(uint8_t shift) {
  if (WithAlt(shift) || (WithShift(shift) && !Extends(SelKind))) return;
  StepRight(WithCtrl(shift));
  AfterStep(shift);
}

void TBlockHighlightObj::MoveLeft(uint8_t shift) {
  if (WithAlt(shift) || (WithShift(shift) && !Extends(SelKind))) return;
  StepLeft(WithCtrl(shift));
  AfterStep(shift);
}

void TBlockHighlightObj::SelectEquation(TMathObj* equation) {
  if (!equation) {
    Beep();
    return;
  }
  SetSelection(THighlightMode::Equation, equation);
}

void TBlockHighlightObj::ExtendToEquation(TMathObj* equation, bool up) {
  if (!equation) {
    if (up)
      LineUp();
    else
      LineDown();
    ExtendToCaret();
    return;
  }
  // Swept to a point inside the equation, so that it joins the block; the
  // caret then stands at its top-left corner.
  const TLRect r = equation->GetBounds();
  if (Mode != THighlightMode::Block) SetMode(THighlightMode::Block);
  SelKind = ExtendTo(TLPoint{r.Left + 1, r.Top + 1}, true);
  Caret.MoveTo(r.Left, r.Top);
  if (SelCount == 0) SetMode(THighlightMode::Caret);
}

void TBlockHighlightObj::MoveUp(uint8_t shift) {
  if (WithAlt(shift)) return;
  if (WithCtrl(shift) && WithShift(shift)) {
    TDisplayObj* previous = CurrentObj ? Document.PrevOfClass(typeid(TMathObj), CurrentObj)
                                       : Document.LastBefore(typeid(TMathObj), 0, Caret.Y);
    ExtendToEquation(static_cast<TMathObj*>(previous), true);
  } else if (WithCtrl(shift)) {
    SelectEquation(static_cast<TMathObj*>(Document.LastBefore(typeid(TMathObj), 0, GetBounds().Top)));
  } else {
    LineUp();
    AfterStep(shift);
  }
}

void TBlockHighlightObj::MoveDown(uint8_t shift) {
  if (WithAlt(shift)) return;
  if (WithCtrl(shift)) {
    // After the anchor, or after what stands at the caret; between objects
    // an equation at the caret's place is the next one.
    TDisplayObj* from = WithShift(shift) ? CurrentObj : AnchorObj;
    TMathObj* next = nullptr;
    if (from) {
      next = static_cast<TMathObj*>(Document.NextOfClass(typeid(TMathObj), from));
    } else {
      for (int i = Document.IndexAt(Caret.X, Caret.Y); !next && i >= 0 && i < Document.GetCount(); ++i)
        if (typeid(*Document.At<TDisplayObj>(i)) == typeid(TMathObj)) next = Document.At<TMathObj>(i);
    }
    if (WithShift(shift))
      ExtendToEquation(next, false);
    else
      SelectEquation(next);
    return;
  }
  LineDown();
  AfterStep(shift);
}

void TBlockHighlightObj::MoveHome(uint8_t shift) {
  if (WithAlt(shift)) return;
  if (WithCtrl(shift)) {
    Caret.MoveTo(0, 0);
    if (WithShift(shift))
      ExtendToCaret();
    else
      CaretModeAt(0, 0);
    return;
  }
  if (!Paragraph) return;
  Paragraph->HomeKey();
  Caret.PlaceIn(Paragraph);
  AfterStep(shift);
}

void TBlockHighlightObj::MoveEnd(uint8_t shift) {
  if (WithAlt(shift)) return;
  if (WithCtrl(shift)) {
    const int32_t bottom = Document.DocHeight();
    Caret.MoveTo(0, bottom);
    if (WithShift(shift))
      ExtendToCaret();
    else
      CaretModeAt(0, bottom);
    return;
  }
  if (!Paragraph) return;
  Paragraph->EndKey();
  Caret.PlaceIn(Paragraph);
  AfterStep(shift);
}

void TBlockHighlightObj::KeyPage(uint8_t shift, uint16_t key, int32_t pageHeight) {
  if (WithCtrl(shift) || (key != vkPrior && key != vkNext)) return;
  // The caret moves: a run of typing ends here, as at the arrows.
  if (Document.UndoStack) Document.UndoStack->ResetMerge();
  int32_t lx = 0;
  int32_t ly = 0;
  DC.PixelsToLogical(0, pageHeight, lx, ly);
  const int32_t height = std::abs(ly);
  const int32_t y = key == vkPrior ? Caret.Y - height : Caret.Y + height;
  if (!WithShift(shift)) {
    CaretModeAt(0, y);
    return;
  }
  TParagraphObj* paragraph = Document.CaretTo(0, y, TCaretTarget::Click, Caret);
  SetCurrent(paragraph);
  if (!paragraph || paragraph != AnchorObj) ExtendToCaret();
}

}  // namespace tavlin
