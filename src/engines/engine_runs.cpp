// Running engines: single calls with the call-depth guard, complete
// rebuilds, the user's runs that replace an expression, preparing a
// definition, and the cancel question.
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
  StopInfiniteLoop(engList);
  return false;
}

}  // namespace

TSetObj* TMathEngList::CallEngine(const TMathOnlyObj& expr, int16_t engineID, TMathEngDef* extraDef) {
  TSetPtr results = MakeSet(NameList->ResultID);
  if (!MayCall(*this)) return results.release();
  TDepthScope depth(CallDepth);
  TMathEngDef* definition = FindEngine(engineID);
  if (!definition) return results.release();
  if (definition->Kind == TMathEngine::CompleteRebuild) {
    TMathRebuild rebuild(*definition, extraDef, *this);
    rebuild.Run(expr, *results);
    if (rebuild.Overflowed) Abort = 1;
  } else {
    TEngineCall call(*definition, extraDef, *results);
    call.Run(expr, *this);
    if (definition->Kind == TMathEngine::SingleResult)
      while (results->Count() > 1) results->TakeAt(0)->Release();
  }
  return results.release();
}

bool TMathEngList::ApplyEngine(TMathOnlyObj& expr, int16_t engineID) {
  TDepthScope running(RunDepth);
  TSetPtr results(CallEngine(expr, engineID, nullptr));
  // An aborted run leaves the expression as it was.
  if (Abort || results->Count() == 0) return false;
  expr.ReplaceWith(TNodePtr(static_cast<TMathOnlyObj*>(results->TakeAt(results->Count() - 1))));
  return true;
}

void TMathEngList::ApplyAuto(TMathObj& object) {
  if (!UseAutoRules) return;
  TNodePtr expr = TMathOnlyObj::FromMathObj(object);
  expr->ClearVariables();
  if (!ApplyEngine(*expr, NameList->GetID("Auto"))) return;
  std::unique_ptr<TMathDispObj> label;
  if (auto* marker = dynamic_cast<TRuleMarkerPart*>(object.FindRuleMarker())) label = marker->CopyFor(object);
  object.ReplaceTarget(&object, expr->ToMathObj(false));
  if (label) object.AttachRule(std::move(label), false);
}

TSetObj* TMathEngList::Construction(const TMathOnlyObj& expr) {
  TMathEngDef* definition = FindEngine(NameList->GetID("Construction"));
  if (!definition) return nullptr;
  TSetPtr results = MakeSet(NameList->ResultID);
  TEngineCall call(*definition, nullptr, *results);
  call.Run(expr, *this);
  return results.release();
}

bool TMathEngList::IsFact(const TMathOnlyObj& expr, int16_t engineID) {
  TMathEngDef* definition = FindEngine(engineID);
  if (!definition) return false;
  // The preparation may ask further engines in turn: it counts as a call
  // for the nesting limit.
  if (!definition->Prepared) {
    if (!MayCall(*this)) return false;
    TDepthScope depth(CallDepth);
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
  if (MessageDlg(question) == TMsgButton::Yes) Abort = 1;
}

void TMathEngList::ResetRun() {
  Abort = 0;
  CallDepth = 0;
  RebuildDepth = 0;
  BuildDepth = 0;
}

void TMathEngDef::Prepare() {
  // A definition in use keeps its sets as they are while they are walked;
  // it is prepared at its next call.
  if (Busy > 0) return;
  if (!EngList) throw Exception("TMathEngDef.Prepare - No engine list");
  TDepthScope busy(Busy);
  const TMathNameList& names = *NameList;
  CurrentSet = names.InternalID;
  TDetailScope detail([&] { return std::make_unique<TDetails>(TDetails::Preparation, NameID); });
  // Derived knowledge starts afresh: the "_Internal" sets and the sets made
  // for "ToSet" destinations.
  for (TSetListObj* list : {&FactSets, &RuleSets})
    if (TSetObj* internal = list->FindSet(names.InternalID)) ReleaseMembers(*internal);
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
