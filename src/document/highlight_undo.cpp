/*
 * Brings back selections and the caret without changing content. Each Undo here keeps one order:
 * it builds the opposite record while the state being left still shows, then applies its own saved
 * values and marks itself done. Built after the restore, the opposite of a selection or caret
 * record would capture the restored state, and redo would change nothing.
 */
#include "document/highlight_undo.h"

#include "display/math_disp_obj.h"
#include "text/caret.h"
#include "text/paragraph.h"

namespace tavlin {

TTextHighlightUndo::TTextHighlightUndo(TParagraphObj* paragraph, uint8_t action) : TUndo(paragraph, action) {
  if (!paragraph) return;
  if (const TAttrObj* selection = paragraph->Selection()) Range = TRange{selection->Start, selection->Length};
  Caret = paragraph->GetCaret();
}

std::unique_ptr<TUndo> TTextHighlightUndo::Undo(TUndoTarget&, TDC& dc) {
  auto* paragraph = static_cast<TParagraphObj*>(Subject);
  auto opposite = std::make_unique<TTextHighlightUndo>(paragraph, Action);
  if (paragraph) {
    paragraph->Deselect();
    // The record keeps a length but SetSelection takes an end: Start 5 and Length 3 select 5 to 8.
    // Without a Range, the Deselect above leaves nothing selected.
    if (Range) paragraph->SetSelection(Range->Start, Range->Start + Range->Length);
    paragraph->SetCaret(Caret);
    paragraph->Invalidate(dc, TRepaintMargin::Text);
  }
  Done = true;
  return opposite;
}

// ---------------------------------------------------------------------------

TExprHighlightUndo::TExprHighlightUndo(TMathDispObj& equation, uint8_t action)
    : TUndo(&equation, action), Location(equation.FindHighlight(TDisplayState::Selected)) {}

std::unique_ptr<TUndo> TExprHighlightUndo::Undo(TUndoTarget&, TDC& dc) {
  auto& equation = static_cast<TMathDispObj&>(*Subject);
  auto opposite = std::make_unique<TExprHighlightUndo>(equation, Action);
  equation.SelectAt(Location.get());
  equation.Invalidate(dc, TRepaintMargin::Object);
  Done = true;
  return opposite;
}

// ---------------------------------------------------------------------------

std::unique_ptr<TUndo> TObjectHighlightUndo::Undo(TUndoTarget&, TDC& dc) {
  // The opposite selects too, so undo and redo both leave the object selected.
  auto opposite = std::make_unique<TObjectHighlightUndo>(*Subject, Action);
  Subject->SetSelected(true);
  Subject->Invalidate(dc, TRepaintMargin::Text);
  Done = true;
  return opposite;
}

// ---------------------------------------------------------------------------

TCaretUndo::TCaretUndo(TCaretObj& caret, uint8_t action)
    : TUndo(nullptr, action), Caret(caret), X(caret.X), Y(caret.Y), Height(caret.CaretHeight), Wanted(caret.Wanted) {}

void TCaretUndo::RestoreCaret() {
  Caret.SetHeight(Height);
  Caret.MoveTo(X, Y);
  Caret.Wanted = Wanted;
  // Update comes last so that it follows the restored height, place and wish together.
  Caret.Update();
}

std::unique_ptr<TUndo> TCaretUndo::Undo(TUndoTarget&, TDC&) {
  auto opposite = std::make_unique<TCaretUndo>(Caret, Action);
  RestoreCaret();
  Done = true;
  return opposite;
}

}  // namespace tavlin
