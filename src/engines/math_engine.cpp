/*
 * Runs expressions through an engine's rules and facts and stores what comes of it. ApplySets
 * tries the set members on one expression and queues the results of each firing; ProcessQueue
 * takes them off one at a time, runs each by way of RunItem and hands it to StoreCurrent. New
 * results land in the same queue, so a run goes on until nothing is pending or engList is aborted.
 * An item is stored only after it was run, at the destinations the queue then holds as current.
 */
#include "engines/math_engine.h"

#include "display/math_name_list.h"
#include "engines/compare_rule.h"
#include "engines/details.h"
#include "engines/math_eng_list.h"
#include "engines/queue_list.h"
#include "persist/object_stream.h"
#include "support/message_loop.h"

namespace tavlin {

TMathEngine::TMathEngine() : Queue(std::make_unique<TQueueList>()) {}

TMathEngine::TMathEngine(int16_t nameID) : TMember(nameID), Queue(std::make_unique<TQueueList>()) {}

TMathEngine::~TMathEngine() {
  ReleaseOwnSets();
}

void TMathEngine::Load(TObjectStream& stream) {
  TMember::Load(stream);
  Kind = static_cast<TEngineKind>(stream.ReadByte());
  Queue = std::make_unique<TQueueList>();
  ResultSet = nullptr;
  Prepared = 0;
}

void TMathEngine::Store(TObjectStream& stream) const {
  TMember::Store(stream);
  stream.WriteByte(static_cast<uint8_t>(Kind));
}

// Each set leaves OwnSets and both lists before it is released, so none of them is left pointing
// at it. A set that never got into a list, as when AdoptSet failed half way, gives a negative
// index there and is just released.
void TMathEngine::ReleaseOwnSets() {
  while (OwnSets.Count() > 0) {
    auto* set = static_cast<TSetObj*>(OwnSets.Delete(OwnSets.Count() - 1));
    for (TSetListObj* list : {&FactSets, &RuleSets})
      if (int index = list->IndexOf(set); index >= 0) list->Delete(index);
    set->Release();
  }
}

bool TMathEngine::OwnsSet(const TSetObj& set) const {
  return OwnSets.IndexOf(&set) >= 0;
}

void TMathEngine::AdoptSet(TSetListObj& list, TSetPtr set) {
  // While this add can still throw, the smart pointer holds the set and disposes of it.
  OwnSets.AddShared(set.get());
  // The engine's own from here: released with the engine if list is full.
  TSetObj* own = set.release();
  list.AddShared(own);
}

TSetObj* TMathEngine::OwnSet(TSetListObj& list, int16_t nameID) {
  for (int i = 0; i < list.Count(); ++i) {
    TSetObj* set = list.SetAt(i);
    // The name alone does not decide: a file's set of the same name is passed over, so derived
    // members do not end up in it.
    if (set->NameID == nameID && OwnSets.IndexOf(set) >= 0) return set;
  }
  TSetPtr set = MakeSet(nameID);
  TSetObj* own = set.get();
  AdoptSet(list, std::move(set));
  return own;
}

void TMathEngine::ApplySets(const TMathOnlyObj& expr, bool factMode, TMathEngList& engList, TMathOnlyObj* spent) {
  const TSetListObj& sets = factMode ? FactSets : RuleSets;
  TCompareRule compare(*this, engList);
  const bool everyRule = DetailsOn();
  auto mayFire = [&](const TMathOnlyObj& member) {
    return factMode ? TCompareRule::MayFire(member, expr) : TCompareRule::MayFire(expr, member);
  };
  // The last rule that may fire, which may take the parts of a spent
  // expression: the sets of a spent argument do not grow while they are
  // walked (TEngineCall::Run).
  int lastSet = -1, lastRule = -1;
  // Searches from the end, and lastSet ends both loops once it is set. With sets of 3 and 2
  // members where only member 1 of set 0 may fire, set 1 gives nothing, then i = 2 fails and i = 1
  // leaves lastSet 0 and lastRule 1. Without a candidate both stay -1 and spent is not passed on.
  if (spent && !factMode && !everyRule)
    for (int s = sets.Count(); lastSet < 0 && s-- > 0;)
      for (int i = sets.SetAt(s)->Count(); lastSet < 0 && i-- > 0;)
        if (mayFire(*static_cast<const TMathOnlyObj*>(sets.SetAt(s)->At(i)))) lastSet = s, lastRule = i;
  // Counts are read afresh on every step: engines called from rules may add
  // to these sets while they are walked.
  for (int s = 0; s < sets.Count(); ++s) {
    const TSetObj& set = *sets.SetAt(s);
    if (set.Count() == 0) continue;
    TDetailScope setDetail([&] { return std::make_unique<TSetCompDetails>(set, factMode); });
    for (int i = 0; i < set.Count(); ++i) {
      const auto* member = static_cast<const TMathOnlyObj*>(set.At(i));
      if (!everyRule && !mayFire(*member)) continue;
      // Earlier tries get no spent expression, because taking its parts would leave the later
      // rules a damaged one to match.
      compare.Spent = s == lastSet && i == lastRule ? spent : nullptr;
      TDetailScope ruleDetail([&]() -> std::unique_ptr<TDetails> {
        if (factMode) return std::make_unique<TRuleCopyDetails>(expr);
        if (OwnsSet(set)) return std::make_unique<TRuleCopyDetails>(*member);
        return std::make_unique<TRuleCompDetails>(*member);
      });
      if (factMode)
        compare.TryRule(member, &expr);
      else
        compare.TryRule(&expr, member);
      ++engList.Counts.Tries;
      const TMathOnlyObj* first = nullptr;
      if (compare.Results && compare.Results->Count() > 0) {
        ++engList.Counts.Fired;
        // Read before AddResults empties compare.Results; the queue takes over the expression
        // itself, so the pointer still serves ruleDetail.Close.
        first = static_cast<const TMathOnlyObj*>(compare.Results->At(0));
        Queue->AddResults(compare);
        // A "ClearAssert" ends the whole step: no further rule is tried.
        if (compare.IsClear) {
          ruleDetail.Close(first);
          return;
        }
      }
      ruleDetail.Close(first);
      // The same compare serves the whole walk, so what this try left in it must go before the
      // next.
      compare.Reset();
    }
  }
}

bool TMathEngine::RunItem(const TMathOnlyObj& expr, bool toRule, bool throughSets, TMathEngList& engList,
                          TMathOnlyObj* spent) {
  // A step is used up even by an expression that turns out to be known. Nil skips the sets but
  // still gives true, so it reaches StoreCurrent.
  if (!engList.TakeStep()) return false;
  ++engList.Counts.QueueItems;
  if (IsKnown(expr, toRule)) return false;
  if (throughSets && expr.NameID != NameList->NilID) ApplySets(expr, toRule, engList, spent);
  return true;
}

bool TMathEngine::ProcessQueue(TMathEngList& engList) {
  TQueueList& queue = *Queue;
  while (queue.Count() > 0 && !engList.Abort) {
    queue.PopQueue();
    if (!queue.Current) continue;
    // Results destined only for "Result" are final.
    const bool throughSets = !queue.CurrentDests || queue.CurrentDests->HasTarget;
    if (RunItem(*queue.Current, queue.CurrentToRule, throughSets, engList))
      StoreCurrent(engList);
    else
      queue.Current.reset();
    if (ProcessMessages()) engList.AskCancel();
  }
  return queue.Count() == 0;
}

void TMathEngine::ProcessArgument(const TMathOnlyObj& expr, TMathEngList& engList, TMathOnlyObj* spent) {
  if (engList.Abort) return;
  // The first item, destined for "Nil" alone: it goes through the rules
  // and is stored nowhere.
  RunItem(expr, false, true, engList, spent);
  if (ProcessMessages()) engList.AskCancel();
  ProcessQueue(engList);
}

void TMathEngine::StoreCurrent(TMathEngList& engList) {
  TQueueList& queue = *Queue;
  TNodePtr current = std::move(queue.Current);
  // A rule that clears the queue while this item runs also resets CurrentDests, and the item then
  // ends here unstored.
  if (!current || !queue.CurrentDests) return;
  const bool isNil = current->NameID == NameList->NilID;
  const TMathNameList& names = *NameList;
  const TDestObj& dests = *queue.CurrentDests.get();
  for (int i = 0; i < dests.Count(); ++i) {
    const int16_t dest = dests.At(i)->NameID;
    if (dest == names.NilID) continue;
    TSetObj* target = nullptr;
    bool shared = false;
    if (dest == names.RuleID) {
      target = OwnSet(RuleSets, CurrentSet);
    } else if (dest == names.FactID) {
      target = OwnSet(FactSets, CurrentSet);
    } else if (dest == names.ResultID) {
      if (!isNil) target = ResultSet;
    } else if ((target = FactSets.FindSet(dest))) {
      shared = !OwnsSet(*target);
    } else {
      target = OwnSet(FactSets, dest);
    }
    if (!target) continue;
    // The last destination takes the expression itself, which would be
    // released next; no iteration follows the one that moves it.
    // NOLINTNEXTLINE(bugprone-use-after-move)
    TNodePtr copy = i == dests.Count() - 1 ? std::move(current) : TMathOnlyObj::Duplicate(*current);
    // On false, copy still owns the expression and frees it when the iteration ends. With the
    // destinations Rule and Result, Rule is offered a duplicate and Result the original.
    if (!target->Add(copy.get())) continue;
    TMathOnlyObj* stored = copy.release();
    // The file's sets hold the expressions of rules, which they do not own.
    if (shared) engList.KeepStored(*target, stored);
  }
}

bool TMathEngine::IsKnown(const TMathOnlyObj& expr, bool toRule) const {
  const TSetListObj& sets = toRule ? RuleSets : FactSets;
  for (int s = 0; s < sets.Count(); ++s)
    if (sets.SetAt(s)->Contains(expr)) return true;
  return false;
}

bool TMathEngine::HasFact(const TMathOnlyObj& expr) const {
  TComparison compare(NameID);
  for (int s = 0; s < FactSets.Count(); ++s) {
    const TSetObj& set = *FactSets.SetAt(s);
    for (int i = 0; i < set.Count(); ++i) {
      if (compare.Match(&expr, static_cast<const TMathOnlyObj*>(set.At(i)))) return true;
      // A failed match may have left partial state in compare, which must not carry over to the
      // next fact.
      compare.Reset();
    }
  }
  return false;
}

}  // namespace tavlin
