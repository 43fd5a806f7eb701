// One run of an engine definition on one expression: the expression is
// queued and run through every rule of the definition (and of a "Using"
// object's temporary definition), and the results destined for "Result"
// collect in the given result set.
//
// The call's lists refer to the definitions' sets; the "_Current" sets
// that receive derived rules and facts, and the sets made for "ToSet"
// destinations, are the call's own and end with it, so a call leaves the
// definitions as it found them apart from the file's sets it stored into.
#pragma once

#include "engines/math_engine.h"

namespace tavlin {

class TMathEngDef;

class TEngineCall : public TMathEngine {
public:
  // extraDef may be none.
  TEngineCall(TMathEngDef& definition, TMathEngDef* extraDef, TSetObj& results);

  // Prepares the definition when due, then runs expr through the rules.
  // spent is expr when the caller drops it afterwards: the rules may then
  // take its parts, unless details are recorded or a rule set may grow
  // while it is walked.
  void Run(const TMathOnlyObj& expr, TMathEngList& engList, TMathOnlyObj* spent = nullptr);
  bool OwnsSet(const TSetObj& set) const override;

  const TMathOnlyObj* Argument = nullptr;
  // The last member of the result set after the run; none without one.
  const TMathOnlyObj* LastResult = nullptr;
  TMathEngDef& Definition;
  TMathEngDef* ExtraDef;

private:
  // No rule set of the call is a fact set of a definition: only those can
  // gain members from other engines, through their destinations, while the
  // rules are walked.
  bool RulesStayFixed(const TMathEngList& engList) const;
};

}  // namespace tavlin
