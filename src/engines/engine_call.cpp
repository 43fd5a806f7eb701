/*
 * Runs one engine definition on one expression. The constructor ties the call to its definitions
 * and result set; Run then prepares the definition if needed, gathers the shared sets, lets
 * ProcessArgument apply the rules and notes the last result.
 */
#include "engines/engine_call.h"

#include "display/math_name_list.h"
#include "engines/details.h"
#include "engines/math_eng_def.h"
#include "engines/math_eng_list.h"

namespace tavlin {

namespace {

void AppendSets(TSetListObj& to, const TSetListObj& from) {
  for (int i = 0; i < from.Count(); ++i) to.AddShared(from.SetAt(i));
}

}  // namespace

TEngineCall::TEngineCall(TMathEngDef& definition, TMathEngDef* extraDef, TSetObj& results)
    : TMathEngine(definition.NameID), Definition(definition), ExtraDef(extraDef) {
  Kind = definition.Kind;
  ResultSet = &results;
  CurrentSet = NameList->CurrentID;
}

bool TEngineCall::OwnsSet(const TSetObj& set) const {
  return TMathEngine::OwnsSet(set) || Definition.OwnsSet(set) || (ExtraDef && ExtraDef->OwnsSet(set));
}

// Looks for each rule set of this call among the fact sets of ExtraDef and of every listed
// definition. One set serving as rules here and as facts elsewhere is enough to give false.
bool TEngineCall::RulesStayFixed(const TMathEngList& engList) const {
  for (int s = 0; s < RuleSets.Count(); ++s) {
    const TSetObj* set = RuleSets.SetAt(s);
    if (ExtraDef && ExtraDef->FactSets.IndexOf(set) >= 0) return false;
    for (int d = 0; d < engList.GetCount(); ++d)
      if (engList.Def(d)->FactSets.IndexOf(set) >= 0) return false;
  }
  return true;
}

void TEngineCall::Run(const TMathOnlyObj& expr, TMathEngList& engList, TMathOnlyObj* spent) {
  Argument = &expr;
  TDetailScope detail([&] { return std::make_unique<TDetails>(TDetailKind::EngineCall, Definition.NameID, &expr); });
  if (!Definition.Prepared) Definition.Prepare();
  // The lists are taken after preparing, which may add the "_Internal" sets.
  AppendSets(RuleSets, Definition.RuleSets);
  AppendSets(FactSets, Definition.FactSets);
  if (ExtraDef) {
    AppendSets(RuleSets, ExtraDef->RuleSets);
    AppendSets(FactSets, ExtraDef->FactSets);
  }
  TDepthScope busy(Definition.Busy);
  // Checked only after the lists are filled: with RuleSets still empty, RulesStayFixed would
  // return true and parts of expr could be taken wrongly.
  if (spent && (DetailsOn() || !RulesStayFixed(engList))) spent = nullptr;
  if (RuleSets.Count() > 0) ProcessArgument(expr, engList, spent);
  LastResult =
      ResultSet->Count() > 0 ? static_cast<const TMathOnlyObj*>(ResultSet->At(ResultSet->Count() - 1)) : nullptr;
  detail.Close(LastResult);
}

}  // namespace tavlin
