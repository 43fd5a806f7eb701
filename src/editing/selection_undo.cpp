/*
 * Saves a selection as a clone of the highlight with undo records made from that clone, one for a
 * single equation or a list for the items of a block. Undoing plays them back once, after the
 * caret.
 */
#include "editing/selection_undo.h"

#include "document/doc_collection.h"
#include "editing/base_highlight.h"
#include "math/math_obj.h"

namespace tavlin {

THighlightUndo::THighlightUndo(TBaseHighlightObj& highlight, uint8_t kind, TCaretObj& caret) : TCaretUndo(caret, kind) {
  std::unique_ptr<TDisplayObj> clone = highlight.CloneMe();
  Highlight.reset(static_cast<TBaseHighlightObj*>(clone.release()));
  if (Highlight->Mode == THighlightMode::Equation) {
    if (auto* equation = dynamic_cast<TMathObj*>(Highlight->AnchorObj))
      EquationUndo = std::make_unique<TExprHighlightUndo>(*equation, kind);
  } else {
    ItemUndos = Highlight->SaveHighlights(kind);
  }
  TDocCollection& document = highlight.Document;
  const int first = Highlight->FirstIndex;
  const int last = Highlight->LastIndex;
  // The indexes are the clone's but are checked against the live document; one outside it leaves
  // its pointer null.
  if (first >= 0 && first < document.GetCount()) FirstItem = document.At<TDisplayObj>(first);
  if (last >= 0 && last < document.GetCount()) LastItem = document.At<TDisplayObj>(last);
}

THighlightUndo::~THighlightUndo() = default;

std::unique_ptr<TUndo> THighlightUndo::Undo(TUndoTarget& target, TDC& dc) {
  if (Done) return nullptr;
  RestoreCaret();
  if (EquationUndo) {
    (void)EquationUndo->Undo(target, dc);
  } else {
    for (std::unique_ptr<TUndo>& record : ItemUndos) (void)record->Undo(target, dc);
  }
  // A second call returns at the top and replays nothing.
  Done = true;
  return nullptr;
}

}  // namespace tavlin
