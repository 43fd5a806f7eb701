// A document's undo (or redo) stack: records in push order, grouped into
// actions. An action is its first record (any code but uaFurther) and the
// uaFurther records pushed after it; undo and redo always move one whole
// action.
//
// What always holds:
// - runs of typing, Backspace and Delete merge into the step of their first
//   record (see Accept);
// - the stack keeps about Limit records: when full, the oldest complete
//   action leaves as a whole, but the action in progress is never cut, so
//   an action of more records than Limit (a large paste) still undoes as
//   one step;
// - MoveAction pushes the opposite records onto the other stack as one
//   action again (with the selection record pushed for the step), so a
//   redo restores everything its undo took back.
// The stack owns its records and never changes the code of one it keeps
// but through MoveAction. It keeps them in a deque: the oldest leave from
// the front without moving the rest.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>

#include "document/undo_records.h"

namespace tavlin {

class TUndoStack : public TObject {
public:
  static constexpr int16_t DefaultLimit = 1000;

  // OnPush, then ForceAction, then Add. Returns whether the record was
  // kept (a refused record is destroyed).
  bool Push(std::unique_ptr<TUndo> record);
  // Keeps the record when Accept does, dropping the oldest action when the
  // stack is full; destroys it otherwise.
  bool Add(std::unique_ptr<TUndo> record);
  // The newest record, none when empty; resets LastAction.
  std::unique_ptr<TUndo> Pop();
  // Destroys the newest action.
  void DropLast();
  // The next typing starts a new step.
  void ResetMerge() { LastAction = uaNone; }
  void FreeAll();

  // Undoes the newest action: each record from the newest down to and
  // including the action's first record is handed to undoOne while still
  // on the stack, then destroyed; the opposite records undoOne returns go
  // onto opposite, without merging, as one action: the first of them
  // carries the action's code, the others uaFurther. When the newest
  // action of opposite is a lone selection record (uaSelection, which the
  // window pushes just before it moves a step), the opposite records join
  // it instead, all uaFurther: the step back then ends with that record.
  // An empty stack raises
  // "TDocumentWin.EditUndoClick - Illegal undo" and changes nothing; when
  // undoOne raises, what was undone before stays undone.
  void MoveAction(TUndoStack& opposite, const std::function<std::unique_ptr<TUndo>(TUndo&)>& undoOne);

  // The record that holds obj (a deletion record) lets go of it; true when
  // one did.
  bool LetGo(const TDisplayObj* obj);

  int GetCount() const { return static_cast<int>(Records.size()); }
  bool IsEmpty() const { return Records.empty(); }
  // Oldest first.
  TUndo* At(int index) const;
  TUndo* Top() const { return Records.empty() ? nullptr : Records.back().get(); }
  // Debug builds: aborts when the count of actions or the limit above is
  // off (persist/invariant.h). Every change of the records ends with it.
  void CheckInvariants() const;

  int16_t Limit = DefaultLimit;
  uint8_t LastAction = uaNone;
  bool Merged = false;
  std::function<void(TUndo&)> OnPush;
  uint8_t ForceAction = uaNone;

private:
  bool Accept(const TUndo& record);
  // Appends without the merge rules, keeping to the limit.
  void Append(std::unique_ptr<TUndo> record);
  std::unique_ptr<TUndo> PopBack();
  void PopFront();

  std::deque<std::unique_ptr<TUndo>> Records;
  // How many records are first records; kept records keep their codes.
  int FirstCount = 0;
};

}  // namespace tavlin
