#include "document/undo_stack.h"

#include <utility>

#include "persist/errors.h"

namespace tavlin {

namespace {

bool IsFirst(const TUndo& record) {
  return record.Action != uaFurther;
}

}  // namespace

bool TUndoStack::Push(std::unique_ptr<TUndo> record) {
  if (!record) return false;
  if (OnPush) OnPush(*record);
  if (ForceAction != uaNone) {
    record->Action = ForceAction;
    ForceAction = uaNone;
  }
  return Add(std::move(record));
}

bool TUndoStack::Add(std::unique_ptr<TUndo> record) {
  if (!record || !Accept(*record)) return false;
  Append(std::move(record));
  return true;
}

bool TUndoStack::Accept(const TUndo& record) {
  if (IsFirst(record)) {
    const uint8_t code = record.Action;
    const bool run = code == LastAction && (code == uaTyping || code == uaBackspace || code == uaDeleteChar);
    if (run || (LastAction == uaNewText && code == uaTyping)) {
      Merged = true;
      return false;
    }
    Merged = false;
    LastAction = code;
    return true;
  }
  return record.KeepsWithStep() || !Merged;
}

void TUndoStack::Append(std::unique_ptr<TUndo> record) {
  if (Limit > 0 && GetCount() >= Limit && !Records.empty()) {
    // The oldest action: the oldest record and the further records that
    // follow it. It stays when it is the action still being recorded.
    const bool onlyAction = FirstCount == (IsFirst(*Records.front()) ? 1 : 0);
    if (!(onlyAction && !IsFirst(*record))) {
      PopFront();
      while (!Records.empty() && !IsFirst(*Records.front())) PopFront();
    }
  }
  if (IsFirst(*record)) ++FirstCount;
  Records.push_back(std::move(record));
  CheckInvariants();
}

std::unique_ptr<TUndo> TUndoStack::PopBack() {
  std::unique_ptr<TUndo> record = std::move(Records.back());
  Records.pop_back();
  if (IsFirst(*record)) --FirstCount;
  return record;
}

void TUndoStack::PopFront() {
  if (IsFirst(*Records.front())) --FirstCount;
  Records.pop_front();
}

std::unique_ptr<TUndo> TUndoStack::Pop() {
  LastAction = uaNone;
  if (Records.empty()) return nullptr;
  return PopBack();
}

void TUndoStack::DropLast() {
  LastAction = uaNone;
  while (!Records.empty())
    if (IsFirst(*PopBack())) break;
  CheckInvariants();
}

void TUndoStack::FreeAll() {
  Records.clear();
  FirstCount = 0;
}

TUndo* TUndoStack::At(int index) const {
  if (index < 0 || index >= GetCount()) throw EListError("TUndoStack.At");
  return Records[static_cast<std::size_t>(index)].get();
}

bool TUndoStack::LetGo(const TDisplayObj* obj) {
  for (auto it = Records.rbegin(); it != Records.rend(); ++it)
    if ((*it)->LetGo(obj)) return true;
  return false;
}

void TUndoStack::MoveAction(TUndoStack& opposite, const std::function<std::unique_ptr<TUndo>(TUndo&)>& undoOne) {
  if (Records.empty()) throw Exception("TDocumentWin.EditUndoClick - Illegal undo");
  // The opposite records come in the reverse order of the originals, so
  // the first of them pushed is the one a redo reaches last: it takes the
  // action's code, which is known only once the first record is undone.
  // A lone selection record on top of opposite was pushed for this step:
  // the moved records continue its action, so that the step back reaches
  // it last and brings the selection back with the content.
  TUndo* const joined = opposite.Top() && opposite.Top()->Action == uaSelection ? opposite.Top() : nullptr;
  TUndo* firstOpposite = joined;
  uint8_t action = uaNone;
  auto finish = [&] {
    if (firstOpposite && firstOpposite != joined) firstOpposite->Action = action;
    LastAction = uaNone;
    opposite.ResetMerge();
  };
  bool more = true;
  while (more && !Records.empty()) {
    TUndo& record = *Records.back();
    const uint8_t code = record.Action;
    std::unique_ptr<TUndo> reverse;
    try {
      reverse = undoOne(record);
    } catch (...) {
      PopBack();
      finish();
      throw;
    }
    PopBack();
    if (code != uaFurther) {
      action = code;
      more = false;
    }
    if (!reverse) continue;
    // Provisionally a first record, so that the opposite stack's limit
    // sees the action being moved as one.
    reverse->Action = firstOpposite ? uaFurther : uaNone;
    if (!firstOpposite) firstOpposite = reverse.get();
    opposite.Append(std::move(reverse));
  }
  finish();
  CheckInvariants();
  opposite.CheckInvariants();
}

}  // namespace tavlin
