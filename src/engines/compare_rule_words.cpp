// The control words of right sides: engine calls, alternatives, temporary
// rule and fact sets, the previous selection and set listings.
#include <string>

#include "display/math_name_list.h"
#include "engines/compare_rule.h"
#include "engines/compare_rule_helpers.h"
#include "engines/math_eng_def.h"
#include "engines/math_eng_list.h"
#include "eval/evaluator.h"
#include "support/message_box.h"

namespace tavlin {

namespace {

constexpr int32_t EngineCallParamsHelp = 7210;

// Evaluate and Fetch change the argument in place, User gets a new set from the called engine, and
// Unknown ends the call before any argument is looked at.
enum class TCallKind { Unknown, Evaluate, Fetch, User };

}  // namespace

// Makes one call per result of the argument and collects what the calls give. If the argument
// builds to a and b, and the engine gives c, d for a but nothing for b, "EngineCall" yields c, d
// and "EngCallDef" yields c, d, b.
TSetPtr TCompareRule::EngineCallResults(const TMathOnlyObj& node, TMathEngDef* extraDef) {
  TSetPtr results = MakeSet(0);
  if (node.ParamCount() != 2) {
    MessageDlg("Object definition error: An engine call object must have exactly 2 parameters", TMsgKind::Error,
               TMsgButtons(TMsgButton::OK) | TMsgButton::Help, EngineCallParamsHelp);
    return results;
  }
  // The argument is built without extraDef, so a temporary definition serves this call and not the
  // calls inside its argument.
  TSetPtr arguments = BuildResults(WithoutParenth(node.GetParam(2)), nullptr);

  const TMathNameList& names = *NameList;
  // The engine is taken by name from the unbuilt parameter, so a variable in that place is not
  // substituted.
  const int16_t engine = node.GetParam(1)->NameID;
  TCallKind kind = TCallKind::Evaluate;
  uint8_t mode = 0;
  // The built-in names are tested before FindEngine, so an engine defined under one of them is not
  // reached from here.
  if (engine == names.RealEvalID) {
    mode = emReal;
  } else if (engine == names.IntEvalID) {
    mode = emInteger;
  } else if (engine == names.BooleanEvalID) {
    mode = emBoolean;
  } else if (engine == names.RealConvertID) {
    mode = emRealConvert;
  } else if (engine == names.IntConvertID) {
    mode = emIntConvert;
  } else if (engine == names.MatrixAddID) {
    mode = emMatrixAdd;
  } else if (engine == names.MatrixMultID) {
    mode = emMatrixMult;
  } else if (engine == names.FetchID) {
    kind = TCallKind::Fetch;
  } else if (EngList.FindEngine(engine)) {
    kind = TCallKind::User;
  } else {
    kind = TCallKind::Unknown;
  }
  // This return comes before the defaults are handled: an unknown engine gives nothing even for
  // "EngCallDef".
  if (kind == TCallKind::Unknown) return results;

  const bool keepDefault = node.NameID == names.EngCallDefID;
  while (arguments->Count() > 0) {
    // x now owns the argument. It is freed at the end of the round unless it is moved into the
    // results.
    TNodePtr x(static_cast<TMathOnlyObj*>(arguments->TakeAt(0)));
    if (kind == TCallKind::User) {
      TSetPtr called(EngList.CallEngine(*x, engine, extraDef));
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

bool TCompareRule::EvaluateArg(TMathOnlyObj& x, uint8_t mode) {
  try {
    // Outside boolean mode only a change counts as success. An expression that evaluation leaves
    // as it was makes the call fail, and only "EngCallDef" then keeps it.
    if (Evaluator->Evaluate(x, mode) != (mode == emBoolean ? evTrue : evChanged)) return false;
    Evaluator->NormalizeNumbers(x);
    return true;
  } catch (const EvalException& error) {
    // The run stops before its next queue item; the failed evaluation
    // gives nothing.
    EngList.Abort = 1;
    MessageDlg(error.what(), TMsgKind::Error, TMsgButtons(TMsgButton::OK) | TMsgButton::Help, error.HelpContext);
    return false;
  } catch (...) {
    // Any other exception travels on, but Abort is set first so that later builds of this run give
    // no results.
    EngList.Abort = 1;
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

TSetPtr TCompareRule::ElseResults(const TMathOnlyObj& node) {
  // Noted before the first alternative is built, since that build sets Dests. When Dests were
  // already there they belong to the expression around this "Else" and must survive a failed
  // alternative.
  const bool fresh = !InCondition && !Dests;
  TSetPtr first = BuildResults(node.GetParam(1), nullptr);
  if (first->Count() > 0) return first;
  first.reset();
  // The destinations are computed again from the second alternative.
  if (fresh) {
    // With "Else"("ToSet"(A, s), B), when A gives nothing, s must be forgotten, or the results of
    // B would go there too.
    Dests.reset();
    Literal = 0;
    DestIsRule = 0;
  }
  return BuildResults(node.GetParam(2), nullptr);
}

TSetPtr TCompareRule::UsingResults(const TMathOnlyObj& node) {
  const TMathOnlyObj* expr = node.GetParam(1);
  const TMathOnlyObj* list = node.GetParam(2);
  if (!expr || !list) throw Exception("Illegal parameters in Using object");
  const TMathNameList& names = *NameList;
  // Ends with its "External" sets on every way out.
  TMathEngDef extra(0, &EngList);
  // Both words share this path and differ only in which list of the temporary definition they
  // fill.
  TSetListObj& sets = node.NameID == names.UsingRulesID ? extra.RuleSets : extra.FactSets;
  // The "Comma" chain from its end: each parameter 2, down to the first
  // element.
  for (const TMathOnlyObj* rest = list; rest;) {
    const bool comma = rest->NameID == names.CommaID;
    const TMathOnlyObj* element = comma ? rest->GetParam(2) : rest;
    rest = comma ? rest->GetParam(1) : nullptr;
    if (!element) continue;
    TSetPtr set = BuildResults(element, nullptr);
    set->NameID = names.ExternalID;
    // The set is released only after Add returns, so an exception in Add still leaves it with an
    // owner.
    sets.Add(set.get());
    set.release();
  }
  // The definition reaches an engine call that is expr itself; calls deeper inside expr are built
  // without it. It lives in this frame, so it must not be kept beyond the call.
  return BuildResults(expr, &extra);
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
