// Applying one rule to one expression: matching its pattern, checking its
// condition, and building its right side into the set of results with
// their destinations, calling engines and the evaluator where the right
// side says so.
//
// One comparison serves one step of an engine (all rules tried on one
// expression) and is Reset between rules. Results and Dests belong to the
// comparison until the queue takes them. Building a right side recurses
// over it; all builds of a run together may nest MaxBuildDepth deep (see
// math_eng_list.h), beyond which the run ends with a RebuildOverflow, so
// no right side can exhaust the stack. Once the run is aborted, building
// gives no results.
#pragma once

#include <cstdint>

#include "engines/comparison.h"
#include "engines/dest_obj.h"

namespace tavlin {

class TMathEngDef;
class TMathEngList;
class TMathEngine;

class TCompareRule : public TComparison {
public:
  TCompareRule(TMathEngine& engine, TMathEngList& engList) : Engine(engine), EngList(engList) {}

  // Also gives up the results, the destinations and the four flags.
  void Reset() override;

  // Applies rule to expr; Results holds the results when it fired. False
  // only for an assertion whose pattern did not match.
  bool TryRule(const TMathOnlyObj* expr, const TMathOnlyObj* rule);
  // The condition of a "With" pattern holds: the engine "With" gives a
  // result for each expression it builds into.
  bool CheckCondition(const TMathOnlyObj* condition);
  // The right side without one outer "Parenth", built.
  TSetPtr BuildRight(const TMathOnlyObj* side);
  // A new set of the results of node; extraDef is the temporary definition
  // of a "UsingRules"/"UsingFacts" around node, or none.
  TSetPtr BuildResults(const TMathOnlyObj* node, TMathEngDef* extraDef);
  // Sets Dests from node; returns the node whose results go there (the
  // expression of a "ToSet").
  const TMathOnlyObj* ComputeDests(const TMathOnlyObj* node);
  // node with its variables substituted and its parameters and cells built,
  // one result per combination of their alternatives.
  TSetPtr Rebuild(const TMathOnlyObj& node);

  // The control words of right sides.
  TSetPtr EngineCallResults(const TMathOnlyObj& node, TMathEngDef* extraDef);
  // x evaluated in place in mode; an evaluation error aborts the run.
  bool EvaluateArg(TMathOnlyObj& x, uint8_t mode);
  // x, or y of "Comma"(y, engine), is a fact of the engine ("Show" by
  // default); x then becomes y.
  bool FetchArg(TMathOnlyObj& x);
  TSetPtr ElseResults(const TMathOnlyObj& node);
  TSetPtr UsingResults(const TMathOnlyObj& node);
  TSetPtr PrevHighlightResults();
  TSetPtr SetListResults(const TMathOnlyObj* kind, const TMathOnlyObj* name);

  TSetPtr Results;
  TDestPtr Dests;
  // Building a condition: no destinations are computed.
  uint8_t InCondition = 0;
  uint8_t IsClear = 0;
  // Inside "ConstExpr": control words are plain objects.
  uint8_t Literal = 0;
  uint8_t DestIsRule = 0;
  TMathEngine& Engine;
  TMathEngList& EngList;

private:
  // The alternatives of an "Else" rule in order, until one holds.
  bool TryAlternatives(const TMathOnlyObj* expr, const TMathOnlyObj* rule);
  // One alternative of a rule: an assertion or anything else.
  bool TryAssertion(const TMathOnlyObj* expr, const TMathOnlyObj* rule);
};

}  // namespace tavlin
