// The control words of right sides: engine calls, alternatives, temporary
// rule and fact sets, the previous selection and set listings.
#include <string>

#include "display/math_name_list.h"
#include "engines/compare_rule.h"
#include "engines/compare_rule_helpers.h"
#include "engines/math_eng_def.h"
#include "engines/math_eng_list.h"
#include "engines/run_result.h"
#include "eval/evaluator.h"

namespace tavlin {

namespace {

// Evaluate and Fetch change the argument in place, User gets a new set from the called engine, and
// Unknown ends the call before any argument is looked at.
enum class TCallKind { Unknown, Evaluate, Fetch, User };

}  // namespace

TSetPtr TCompareRule::EngineCallResults(const TMathOnlyObj& node, TSetPtr arguments, TMathEngDef* extraDef) {
  TSetPtr results = MakeSet(0);
  const TMathNameList& names = *NameList;
  const int16_t engine = node.GetParam(1)->NameID;
  TCallKind kind = TCallKind::Evaluate;
  TEvalMode mode = TEvalMode::Real;
  if (engine == names.RealEvalID) {
    mode = TEvalMode::Real;
  } else if (engine == names.IntEvalID) {
    mode = TEvalMode::Integer;
  } else if (engine == names.BooleanEvalID) {
    mode = TEvalMode::Boolean;
  } else if (engine == names.RealConvertID) {
    mode = TEvalMode::RealConvert;
  } else if (engine == names.IntConvertID) {
    mode = TEvalMode::IntConvert;
  } else if (engine == names.MatrixAddID) {
    mode = TEvalMode::MatrixAdd;
  } else if (engine == names.MatrixMultID) {
    mode = TEvalMode::MatrixMult;
  } else if (engine == names.FetchID) {
    kind = TCallKind::Fetch;
  } else if (EngList.FindEngine(engine)) {
    kind = TCallKind::User;
  } else {
    kind = TCallKind::Unknown;
  }
  if (kind == TCallKind::Unknown) return results;

  const bool keepDefault = node.NameID == names.EngCallDefID;
  while (arguments->Count() > 0) {
    TNodePtr x(static_cast<TMathOnlyObj*>(arguments->TakeAt(0)));
    if (kind == TCallKind::User) {
      // The argument is kept only as the default when the call gives
      // nothing; without a default it ends with the call.
      TSetPtr called(EngList.CallEngineOn(*x, engine, extraDef, !keepDefault));
      if (called->Count() > 0) {
        MoveMembers(*results, *called);
        continue;
      }
    } else if (kind == TCallKind::Fetch ? FetchArg(*x) : EvaluateArg(*x, mode)) {
      AddResult(*results, std::move(x));
      continue;
    }
    // The call failed: "EngCallDef" keeps the argument as its default.
    if (keepDefault) AddResult(*results, std::move(x));
  }
  return results;
}

bool TCompareRule::EvaluateArg(TMathOnlyObj& x, TEvalMode mode) {
  try {
    const TEvalResult wanted = mode == TEvalMode::Boolean ? TEvalResult::True : TEvalResult::Changed;
    if (Evaluator->Evaluate(x, mode) != wanted) return false;
    Evaluator->NormalizeNumbers(x);
    return true;
  } catch (const EvalException& error) {
    // The run stops before its next queue item; the failed evaluation
    // gives nothing.
    EngList.StopRun(TRunEnd::Error, RunError(error));
    return false;
  } catch (...) {
    // The caller of the run shows what it was.
    EngList.StopRun(TRunEnd::Error);
    throw;
  }
}

bool TCompareRule::FetchArg(TMathOnlyObj& x) {
  const TMathNameList& names = *NameList;
  int16_t engine = names.ShowID;
  const TMathOnlyObj* asked = &x;
  // "Comma"(y, E) asks whether y is a fact of E; anything else is asked of "Show" as a whole.
  if (x.NameID == names.CommaID && x.Right) {
    engine = x.Right->NameID;
    asked = x.Left.get();
  }
  if (!EngList.IsFact(*asked, engine)) return false;
  // The duplicate is made before x is replaced, because asked may be a part of x. When the fact is
  // not found x keeps its "Comma", and "EngCallDef" returns it in that form.
  x.ReplaceWith(TMathOnlyObj::Duplicate(*asked));
  return true;
}

TSetPtr TCompareRule::ElseResults(TBuildFrame& frame, TSetPtr built) {
  using TStep = TBuildFrame::TStep;
  if (frame.Step == TStep::Start) {
    frame.Saved = !InCondition && !Dests ? 1 : 0;
    frame.Step = TStep::ElseFirst;
    PushBuild(frame.Node->GetParam(1), nullptr);
    return nullptr;
  }
  if (frame.Step == TStep::ElseSecond || built->Count() > 0) return built;
  built.reset();
  // The destinations are computed again from the second alternative.
  if (frame.Saved) {
    Dests.reset();
    Literal = 0;
    DestIsRule = 0;
  }
  frame.Step = TStep::ElseSecond;
  PushBuild(frame.Node->GetParam(2), nullptr);
  return nullptr;
}

TSetPtr TCompareRule::UsingResults(TBuildFrame& frame, TSetPtr built) {
  using TStep = TBuildFrame::TStep;
  const TMathOnlyObj& node = *frame.Node;
  const TMathNameList& names = *NameList;
  if (frame.Step == TStep::UsingExpr) return built;
  if (frame.Step == TStep::Start) {
    if (!node.GetParam(1) || !node.GetParam(2)) throw Exception("Illegal parameters in Using object");
    // Ends with its "External" sets when the frame ends, on every way out.
    frame.Extra = std::make_unique<TMathEngDef>(0, &EngList);
    frame.Rest = node.GetParam(2);
  } else {
    built->NameID = names.ExternalID;
    frame.Extra->AdoptSet(node.NameID == names.UsingRulesID ? frame.Extra->RuleSets : frame.Extra->FactSets,
                          std::move(built));
  }
  // The "Comma" chain from its end: each parameter 2, down to the first
  // element.
  while (const TMathOnlyObj* rest = frame.Rest) {
    const bool comma = rest->NameID == names.CommaID;
    const TMathOnlyObj* element = comma ? rest->GetParam(2) : rest;
    frame.Rest = comma ? rest->GetParam(1) : nullptr;
    if (!element) continue;
    frame.Step = TStep::UsingSet;
    PushBuild(element, nullptr);
    return nullptr;
  }
  frame.Step = TStep::UsingExpr;
  PushBuild(node.GetParam(1), frame.Extra.get());
  return nullptr;
}

TSetPtr TCompareRule::PrevHighlightResults() {
  TSetPtr results = MakeSet(0);
  // A copy goes into the results, so the list keeps its own object; without a previous highlight
  // the set stays empty.
  if (EngList.PrevHighlight) AddResult(*results, TMathOnlyObj::CopyFrom(*EngList.PrevHighlight));
  return results;
}

TSetPtr TCompareRule::SetListResults(const TMathOnlyObj* kind, const TMathOnlyObj* name) {
  TSetPtr results = MakeSet(0);
  if (!kind || !name) return results;
  // "Fact" selects the fact sets and any other kind the rule sets, both of the engine this
  // comparison works for.
  const TSetListObj& sets = kind->NameID == NameList->FactID ? Engine.FactSets : Engine.RuleSets;
  // A name without a set gives an empty result and no error. The members are copied, so the listed
  // set stays as it is.
  if (const TSetObj* set = sets.FindSet(name->NameID))
    for (int i = 0; i < set->Count(); ++i)
      AddResult(*results, TMathOnlyObj::CopyFrom(*static_cast<const TMathOnlyObj*>(set->At(i))));
  return results;
}

}  // namespace tavlin
