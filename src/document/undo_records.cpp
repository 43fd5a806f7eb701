#include "document/undo_records.h"

#include <algorithm>

#include "math/math_obj.h"
#include "text/paragraph.h"

namespace tavlin {

namespace {

void InvalidateGrown(TDC& dc, TDisplayObj& obj, int32_t margin) {
  TLRect r = obj.GetBounds();
  InflateLRect(r, margin);
  dc.InvalidateLRect(r, true);
}

// obj enters the document; holder, which owns it, lets go once the
// document has it (also when a later step of the insertion fails).
void PutBack(TUndoTarget& target, TDisplayObj& obj, std::unique_ptr<TDisplayObj>& holder, TInsertMode mode) {
  try {
    target.UndoInsert(obj, mode);
  } catch (...) {
    if (target.InDocument(obj)) (void)holder.release();
    throw;
  }
  (void)holder.release();
}

// Runs change on obj; an object of the document whose position the change
// moves is taken out first and put back afterwards, so the document stays
// in order.
template <class F>
void ChangeInPlace(TUndoTarget& target, TDisplayObj& obj, bool moves, F change) {
  if (!moves || !target.InDocument(obj)) {
    change();
    return;
  }
  std::unique_ptr<TDisplayObj> out = target.UndoDelete(obj, TInsertMode::Plain);
  change();
  PutBack(target, obj, out, TInsertMode::Plain);
}

}  // namespace

std::unique_ptr<TUndo> TUndo::Undo(TUndoTarget&, TDC&) {
  Done = true;
  return nullptr;
}

// ---------------------------------------------------------------------------

TExprUndo::TExprUndo(TMathObj& equation, uint8_t action) : TUndo(&equation, action) {
  Clone = CloneOf(equation);
  Clone->Deselect();
}

TExprUndo::~TExprUndo() = default;

std::unique_ptr<TUndo> TExprUndo::Undo(TUndoTarget& target, TDC& dc) {
  auto& equation = static_cast<TMathObj&>(*Subject);
  auto opposite = std::make_unique<TExprUndo>(equation, Action);
  InvalidateGrown(dc, equation, TRepaintMargin::Object);
  std::unique_ptr<TDisplayObj> out = target.UndoDelete(equation, TInsertMode::Restored);
  // The clone's rule label, bound to the clone, is bound to the equation
  // as the content moves over.
  equation.ReplaceContent(std::move(Clone));
  PutBack(target, equation, out, TInsertMode::Restored);
  InvalidateGrown(dc, equation, TRepaintMargin::Object);
  Done = true;
  return opposite;
}

// ---------------------------------------------------------------------------

TTextUndo::TTextUndo(TParagraphObj& paragraph, uint8_t action) : TUndo(&paragraph, action) {
  Clone = CloneOf(paragraph);
}

TTextUndo::~TTextUndo() = default;

std::unique_ptr<TUndo> TTextUndo::Undo(TUndoTarget& target, TDC& dc) {
  auto& paragraph = static_cast<TParagraphObj&>(*Subject);
  auto opposite = std::make_unique<TTextUndo>(paragraph, Action);
  InvalidateGrown(dc, paragraph, TRepaintMargin::Relayout);
  const bool moves = Clone->GetX(TAnchor::TopLeft) != paragraph.GetX(TAnchor::TopLeft) ||
                     Clone->GetY(TAnchor::TopLeft) != paragraph.GetY(TAnchor::TopLeft);
  ChangeInPlace(target, paragraph, moves, [&] { paragraph.TakeOver(std::move(Clone)); });
  InvalidateGrown(dc, paragraph, TRepaintMargin::Relayout);
  Done = true;
  return opposite;
}

// ---------------------------------------------------------------------------

TMoveUndo::TMoveUndo(TDisplayObj& obj, uint8_t action) : TUndo(&obj, action), X(obj.X), Y(obj.Y), Anchor(obj.Anchor) {}

std::unique_ptr<TUndo> TMoveUndo::Undo(TUndoTarget& target, TDC& dc) {
  TDisplayObj& obj = *Subject;
  auto opposite = std::make_unique<TMoveUndo>(obj, Action);
  const bool moves = obj.X != X || obj.Y != Y || obj.Anchor != Anchor;
  ChangeInPlace(target, obj, moves, [&] { obj.SetPos(X, Y, Anchor); });
  obj.Invalidate(dc, 0);
  Done = true;
  return opposite;
}

// ---------------------------------------------------------------------------

std::unique_ptr<TUndo> TShiftUndo::Undo(TUndoTarget& target, TDC&) {
  // The target checks that every object is still there before anything
  // touches one.
  target.UndoShift(Shifts);
  int32_t top = INT32_MAX;
  for (TShiftObjUndo& shift : Shifts) {
    const int32_t now = shift.Subject->GetY(TAnchor::TopLeft);
    top = std::min({top, now, now + shift.Distance});
    shift.Distance = -shift.Distance;
  }
  if (!Shifts.empty()) target.UndoRepaint(top);
  Done = true;
  return std::make_unique<TShiftUndo>(std::move(Shifts), Action);
}

// ---------------------------------------------------------------------------

TDeleteUndo::TDeleteUndo(std::unique_ptr<TDisplayObj> obj, uint8_t action, TInsertMode mode)
    : TUndo(obj.get(), action), Mode(mode), Held(std::move(obj)) {}

TDeleteUndo::TDeleteUndo(TDisplayObj& obj, uint8_t action, TInsertMode mode) : TUndo(&obj, action), Mode(mode) {}

void TDeleteUndo::Hold(std::unique_ptr<TDisplayObj> obj) {
  if (obj.get() != Subject) throw Exception("TDeleteUndo.Hold - Not the record's object");
  Held = std::move(obj);
}

bool TDeleteUndo::LetGo(const TDisplayObj* obj) {
  if (!Held || Held.get() != obj) return false;
  (void)Held.release();
  return true;
}

std::unique_ptr<TUndo> TDeleteUndo::Undo(TUndoTarget& target, TDC&) {
  // A record that no longer holds its object finds it held by a later
  // record, which lets go when the object enters.
  if (Held)
    PutBack(target, *Subject, Held, TInsertMode::NoShift);
  else
    target.UndoInsert(*Subject, TInsertMode::NoShift);
  Done = true;
  return std::make_unique<TInsertUndo>(*Subject, Action);
}

// ---------------------------------------------------------------------------

std::unique_ptr<TUndo> TInsertUndo::Undo(TUndoTarget& target, TDC&) {
  std::unique_ptr<TDisplayObj> out = target.UndoDelete(*Subject, TInsertMode::NoShift);
  Done = true;
  return std::make_unique<TDeleteUndo>(std::move(out), Action, TInsertMode::NoShift);
}

}  // namespace tavlin
