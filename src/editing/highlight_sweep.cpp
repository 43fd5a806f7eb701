// Growing the selection from its anchor to a point, by the mouse or by
// Shift with a movement key.
#include <algorithm>

#include "document/doc_collection.h"
#include "editing/base_highlight.h"
#include "math/math_obj.h"
#include "persist/errors.h"
#include "text/break_obj.h"
#include "text/caret.h"
#include "text/paragraph.h"

namespace tavlin {

// Gives the indices a sweep to the point may touch, with some slack, and sets Backward. With 50
// objects and the anchor at 20, a point at index 30 gives 19 to 30, and one at index 15 gives 5 to
// 20.
void TBaseHighlightObj::GetItems(TLPoint point, int& first, int& last) {
  const int count = Document.GetCount();
  const int index = Document.IndexAt(point.X, point.Y);
  Backward = index < AnchorIndex;
  if (Backward) {
    last = std::min<int>(count - 1, AnchorIndex);
    first = std::max(0, index - 10);
  } else {
    last = std::min(count - 1, index);
    first = std::max(0, AnchorIndex - 1);
  }
  // Only reported; the indices stay as they are, and loops over them do not run. In an empty
  // document last is -1, which is no error.
  if (first > last && last >= 0) Diagnostic("TMouseBlockObj.GetItems error");
}

bool TBaseHighlightObj::Swept(const TDisplayObj& item) const {
  // A Ctrl-sweep passes over the earlier selection, which stays secondary.
  return Mode == THighlightMode::CtrlSweep ? HasHighlight(item, TDisplayState::Selected) : IsHighlighted(item);
}

// Puts the corners in order whichever way the sweep runs: anchor (300, 80) and point (120, 200)
// give 120, 80, 300, 200. Without an anchor the rectangle shrinks to the point.
TLRect TBaseHighlightObj::SweepRect(TLPoint point) const {
  const TPointObj anchor = AnchorPoint ? *AnchorPoint : TPointObj(point.X, point.Y);
  return TLRect{std::min(anchor.X, point.X), std::min(anchor.Y, point.Y), std::max(anchor.X, point.X),
                std::max(anchor.Y, point.Y)};
}

// While the point is inside the anchor paragraph or equation, that object decides. Otherwise one
// equation gives Equation, two or more give Equations, and anything else except a soft page break
// makes it a Block at once.
TSelKind TBaseHighlightObj::ClassifySweep(TLPoint point, int first, int last) {
  if (AnchorObj && AnchorObj->ContainsPoint(point.X, point.Y)) {
    if (dynamic_cast<TParagraphObj*>(AnchorObj)) return TSelKind::Text;
    if (dynamic_cast<TMathObj*>(AnchorObj)) return TSelKind::Equation;
  }
  const TLRect rect = SweepRect(point);
  TSelKind kind = TSelKind::NothingSwept;
  for (int i = std::max(0, first); i <= std::min(last, Document.GetCount() - 1); ++i) {
    TDisplayObj* item = Document.At<TDisplayObj>(i);
    // The highlights here are still those of the previous step, so an item counts if it was swept
    // then or if the rectangle touches it now.
    if (!Swept(*item) && !item->IntersectsRect(rect)) continue;
    if (dynamic_cast<TMathObj*>(item)) {
      kind = kind == TSelKind::NothingSwept ? TSelKind::Equation : TSelKind::Equations;
      continue;
    }
    if (auto* brk = dynamic_cast<TBreakObj*>(item); brk && brk->BreakKind == TBreakKind::SoftPage) continue;
    return TSelKind::Block;
  }
  return kind;
}

// The current range is added so that items the point has withdrawn from are visited too and can
// drop their highlight: a range of 5 to 12 with a new reach of 5 to 8 still gives 5 to 12.
void TBaseHighlightObj::CandidateItems(TLPoint point, int& first, int& last) {
  GetItems(point, first, last);
  first = std::min(first, First());
  last = std::max(last, Last());
}

// Lets each candidate update its own highlight, then counts the swept ones afresh. The range
// indices only widen here, so a new gesture has to set them first.
void TBaseHighlightObj::SweepItems(TLPoint point, int first, int last, TSelKind kind, bool caretAtText) {
  const TPointObj anchor = AnchorPoint ? *AnchorPoint : TPointObj(point.X, point.Y);
  SelCount = 0;
  for (int i = std::max(0, first); i <= std::min(last, Document.GetCount() - 1); ++i) {
    TDisplayObj* item = Document.At<TDisplayObj>(i);
    item->TrackSelection(DC, TLPoint{anchor.X, anchor.Y}, point, kind);
    if (!Swept(*item)) continue;
    ++SelCount;
    FirstIndex = static_cast<int16_t>(std::min<int>(FirstIndex, i));
    LastIndex = static_cast<int16_t>(std::max<int>(LastIndex, i));
    // One equation at most: the first one highlighted ends the sweep.
    if (kind == TSelKind::Equation) break;
  }
  if (caretAtText)
    SetCurrent(Document.CaretTo(point.X, point.Y, TCaretTarget::Click, Caret));
  else
    Caret.MoveTo(point.X, point.Y);
  Caret.SetMode(kind);
  LayoutValid = 0;
}

TSelKind TBaseHighlightObj::ExtendTo(TLPoint point, bool keyboard) {
  int first = 0;
  int last = -1;
  CandidateItems(point, first, last);
  // Settled before any item is tracked, because every item in the pass is given the same kind.
  const TSelKind kind = keyboard ? TSelKind::Block : ClassifySweep(point, first, last);
  SweepItems(point, first, last, kind, kind == TSelKind::Block || kind == TSelKind::Text);
  return kind;
}

// Expects the caret to have been moved already. Block mode is set first, since Swept depends on
// the mode, and only when needed. If the movement leaves nothing highlighted, as on a return to
// the anchor, caret mode comes back.
void TBaseHighlightObj::ExtendToCaret() {
  if (Mode != THighlightMode::Block) SetMode(THighlightMode::Block);
  SelKind = ExtendTo(TLPoint{Caret.X, Caret.Y}, true);
  if (SelCount == 0) SetMode(THighlightMode::Caret);
}

}  // namespace tavlin
