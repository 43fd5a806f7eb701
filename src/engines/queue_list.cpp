/*
 * Moves expressions through an engine's pending queue: the results of a fired rule go in with one
 * shared destination record, and PopQueue takes the front item apart into Current, CurrentDests
 * and CurrentToRule.
 */
#include "engines/queue_list.h"

#include <memory>
#include <vector>

#include "display/math_name_list.h"
#include "engines/compare_rule.h"

namespace tavlin {

void TQueueList::Append(TNodePtr expr, TDestPtr dests) {
  auto item = std::make_unique<TQueueObj>(std::move(expr), std::move(dests));
  Insert(item.get());
  (void)item.release();  // the queue's member now
}

void TQueueList::AddResults(TCompareRule& compare) {
  TDestPtr dests = std::move(compare.Dests);
  TSetObj& results = *compare.Results;
  if (compare.IsClear) {
    ClearQueue();
    // The destination record was moved out of compare beforehand, so clearing the queue does not
    // touch it.
    Append(TNodePtr(static_cast<TMathOnlyObj*>(results.TakeAt(0))), std::move(dests));
    return;
  }
  // Taken over before queueing, so that a full queue cannot leave a result
  // owned twice.
  std::vector<TNodePtr> taken;
  taken.reserve(results.Count());
  for (int i = 0; i < results.Count(); ++i) taken.emplace_back(static_cast<TMathOnlyObj*>(results.At(i)));
  // Clear only forgets the members, unlike FreeAll in ClearQueue; taken owns them from here.
  results.Clear();
  for (TNodePtr& expr : taken) Append(std::move(expr), dests);
}

void TQueueList::ClearQueue() {
  FreeAll();
  CurrentDests.reset();
}

void TQueueList::PopQueue() {
  if (Count() == 0) {
    Current.reset();
    return;
  }
  std::unique_ptr<TQueueObj> item(static_cast<TQueueObj*>(TakeAt(0)));
  Current = std::move(item->Expr);
  if (!(item->Dests == CurrentDests)) CurrentDests = std::move(item->Dests);
  CurrentToRule = CurrentDests && CurrentDests->HasDest(NameList->RuleID) ? 1 : 0;
}

}  // namespace tavlin
