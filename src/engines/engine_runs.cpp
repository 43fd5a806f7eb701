// Running engines: the user's runs and what they end with, single calls
// with the call-depth guard, complete rebuilds, preparing a definition,
// and the cancel question.
#include <algorithm>
#include <memory>

#include "display/math_name_list.h"
#include "engines/dest_obj.h"
#include "engines/details.h"
#include "engines/engine_call.h"
#include "engines/math_eng_def.h"
#include "engines/math_eng_list.h"
#include "engines/math_rebuild.h"
#include "engines/queue_list.h"
#include "math/math_obj.h"
#include "persist/errors.h"
#include "support/message_box.h"

namespace tavlin {

namespace {

// Empties the definition's queue on every way out of a preparation.
class TQueueReset {
public:
  explicit TQueueReset(TQueueList& queue) : Queue(queue) {}
  ~TQueueReset() {
    Queue.ClearQueue();
    Queue.Current.reset();
  }
  TQueueReset(const TQueueReset&) = delete;
  TQueueReset& operator=(const TQueueReset&) = delete;

private:
  TQueueList& Queue;
};

// Whether one more nested call may start. An aborted run calls no further
// engine, so that its limit is reported once.
bool MayCall(TMathEngList& engList) {
  if (engList.Abort) return false;
  if (engList.CallDepth < TMathEngList::MaxCallDepth) return true;
  engList.StopRun(TRunEnd::Limit, InfiniteLoopMessage());
  return false;
}

}  // namespace

TRunResult TMathEngList::UserRun(const std::function<TSetPtr()>& run) {
  ResetRun();
  TSetPtr results;
  try {
    TDepthScope running(RunDepth);
    results = run();
  } catch (const Exception& error) {
    StopRun(TRunEnd::Error, RunError(error));
  }
  TRunResult result;
  result.Messages = std::exchange(Messages, {});
  result.ChangedSets = std::exchange(ChangedSets, {});
  // An aborted run gives nothing, whatever it had found so far.
  if (Abort) {
    result.End = StopReason;
    result.Results = MakeSet(NameList->ResultID);
  } else {
    result.End = results->Count() > 0 ? TRunEnd::Results : TRunEnd::NoResult;
    result.Results = std::move(results);
  }
  return result;
}

TRunResult TMathEngList::RunEngine(const TMathOnlyObj& expr, int16_t engineID) {
  return UserRun([&] { return TSetPtr(CallEngine(expr, engineID, nullptr)); });
}

TSetObj* TMathEngList::CallEngine(const TMathOnlyObj& expr, int16_t engineID, TMathEngDef* extraDef) {
  return Call(expr, engineID, extraDef, nullptr, false);
}

TSetObj* TMathEngList::CallEngineOn(TMathOnlyObj& expr, int16_t engineID, TMathEngDef* extraDef, bool takeApart) {
  return DetailsOn() ? Call(expr, engineID, extraDef, nullptr, false)
                     : Call(expr, engineID, extraDef, &expr, takeApart);
}

TSetObj* TMathEngList::Call(const TMathOnlyObj& expr, int16_t engineID, TMathEngDef* extraDef, TMathOnlyObj* owned,
                            bool takeApart) {
  TSetPtr results = MakeSet(NameList->ResultID);
  if (!MayCall(*this)) return results.release();
  TDepthScope depth(CallDepth);
  TMathEngDef* definition = FindEngine(engineID);
  if (!definition) return results.release();
  if (definition->Kind == TEngineKind::CompleteRebuild)
    RunRebuild(*definition, expr, extraDef, *results, owned);
  else
    RunCall(*definition, expr, extraDef, *results, takeApart ? owned : nullptr);
  return results.release();
}

void TMathEngList::RunRebuild(TMathEngDef& definition, const TMathOnlyObj& expr, TMathEngDef* extraDef,
                              TSetObj& results, TMathOnlyObj* inPlace) {
  TMathRebuild rebuild(definition, extraDef, *this);
  rebuild.Run(expr, results, inPlace);
}

void TMathEngList::RunCall(TMathEngDef& definition, const TMathOnlyObj& expr, TMathEngDef* extraDef, TSetObj& results,
                           TMathOnlyObj* spent) {
  TEngineCall call(definition, extraDef, results);
  call.Run(expr, *this, spent);
  if (definition.Kind == TEngineKind::SingleResult)
    while (results.Count() > 1) results.TakeAt(0)->Release();
}

bool TMathEngList::ApplyEngine(TMathOnlyObj& expr, int16_t engineID) {
  TDepthScope running(RunDepth);
  TSetPtr results(CallEngine(expr, engineID, nullptr));
  // An aborted run leaves the expression as it was.
  if (Abort || results->Count() == 0) return false;
  expr.ReplaceWith(TNodePtr(static_cast<TMathOnlyObj*>(results->TakeAt(results->Count() - 1))));
  return true;
}

TRunResult TMathEngList::ApplyAuto(TMathObj& object) {
  if (!EngineOptions->UseAutoRules) return {TRunEnd::NoResult, MakeSet(NameList->ResultID), {}, {}};
  TNodePtr expr = TMathOnlyObj::FromMathObj(object);
  expr->ClearVariables();
  TRunResult result = RunEngine(*expr, NameList->GetID("Auto"));
  if (result.End != TRunEnd::Results) return result;
  const TSetObj& results = *result.Results;
  expr->ReplaceWith(TMathOnlyObj::Duplicate(*static_cast<const TMathOnlyObj*>(results.At(results.Count() - 1))));
  std::unique_ptr<TMathDispObj> label;
  if (auto* marker = dynamic_cast<TRuleMarkerPart*>(object.FindRuleMarker())) label = marker->CopyFor(object);
  object.ReplaceTarget(&object, expr->ToMathObj(false));
  if (label) object.AttachRule(std::move(label), false);
  return result;
}

std::optional<TRunResult> TMathEngList::Construction(const TMathOnlyObj& expr) {
  TMathEngDef* definition = FindEngine(NameList->GetID("Construction"));
  if (!definition) return std::nullopt;
  return UserRun([&] {
    TSetPtr results = MakeSet(NameList->ResultID);
    TEngineCall call(*definition, nullptr, *results);
    call.Run(expr, *this);
    return results;
  });
}

bool TMathEngList::IsFact(const TMathOnlyObj& expr, int16_t engineID) {
  TMathEngDef* definition = FindEngine(engineID);
  if (!definition) return false;
  // Preparing is no call: a question at the deepest call is answered. Each
  // nested preparation is one of another engine (a busy one is not
  // prepared again), but there may be thousands of engines.
  if (!definition->Prepared) {
    if (PrepareDepth >= MaxPrepareDepth) {
      if (!Abort) StopRun(TRunEnd::Limit, InfiniteLoopMessage());
      return false;
    }
    TDepthScope depth(PrepareDepth);
    definition->Prepare();
  }
  return definition->HasFact(expr);
}

void TMathEngList::AskCancel() {
  TMessage question;
  question.Kind = TMsgKind::Confirmation;
  question.Text = "Cancel calculation?";
  question.Caption = "Analyzing interrupted";
  question.Buttons = mbYesNo;
  if (MessageDlg(question) == TMsgButton::Yes) StopRun(TRunEnd::Cancelled);
}

void TMathEngList::StopRun(TRunEnd reason) {
  if (!Abort) StopReason = reason;
  Abort = 1;
}

void TMathEngList::StopRun(TRunEnd reason, TMessage message) {
  StopRun(reason);
  Report(std::move(message));
}

void TMathEngList::Report(TMessage message) {
  Messages.push_back(std::move(message));
}

bool TMathEngList::TakeStep() {
  if (MaxSteps > 0 && Steps >= MaxSteps) {
    StopRun(TRunEnd::StepLimit);
    return false;
  }
  ++Steps;
  return true;
}

void TMathEngList::KeepStored(TSetObj& set, TMathOnlyObj* stored) {
  StoredFacts.emplace_back(stored);
  if (std::find(ChangedSets.begin(), ChangedSets.end(), &set) == ChangedSets.end()) ChangedSets.push_back(&set);
  UnprepareUsing(set.NameID);
}

void TMathEngList::ResetRun() {
  Abort = 0;
  StopReason = TRunEnd::Cancelled;
  CallDepth = 0;
  PrepareDepth = 0;
  Steps = 0;
  Messages.clear();
  ChangedSets.clear();
}

void TMathEngDef::Prepare() {
  // A definition in use keeps its sets as they are while they are walked;
  // it is prepared at its next call.
  if (Busy > 0) return;
  if (!EngList) throw Exception("TMathEngDef.Prepare - No engine list");
  TDepthScope busy(Busy);
  CurrentSet = NameList->InternalID;
  TDetailScope detail([&] { return std::make_unique<TDetails>(TDetailKind::Preparation, NameID); });
  // Derived knowledge starts afresh: the "_Internal" sets and the sets made
  // for "ToSet" destinations.
  for (int i = 0; i < OwnSets.Count(); ++i) ReleaseMembers(*OwnSets.SetAt(i));
  TQueueReset reset(*Queue);
  for (int s = 0; s < FactSets.Count(); ++s) {
    const TSetObj& set = *FactSets.SetAt(s);
    for (int i = 0; i < set.Count(); ++i) ApplySets(*static_cast<const TMathOnlyObj*>(set.At(i)), false, *EngList);
  }
  // An interrupted preparation is done again at the next call.
  if (ProcessQueue(*EngList) && !EngList->Abort) Prepared = 1;
}

}  // namespace tavlin
