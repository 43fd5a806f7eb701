// Applying one rule to one expression: matching its pattern, checking its
// condition, and building its right side into the set of results with
// their destinations, calling engines and the evaluator where the right
// side says so.
//
// One comparison serves one step of an engine (all rules tried on one
// expression) and is Reset between rules. Results and Dests belong to the
// comparison until the queue takes them. Building a right side walks it on
// a stack of its own (Frames), so right sides of any depth are safe; only
// the engine calls it makes nest on the stack, bounded by the call depth.
// A run that is aborted still finishes the step it is in: the remaining
// rules are tried and their right sides built, and the run stops before
// its next queue step.
#pragma once

#include <cstdint>
#include <vector>

#include "engines/comparison.h"
#include "engines/dest_obj.h"

namespace tavlin {

enum class TEvalMode : uint8_t;

class TMathEngDef;
class TMathEngList;
class TMathEngine;

class TCompareRule : public TComparison {
public:
  TCompareRule(TMathEngine& engine, TMathEngList& engList);
  ~TCompareRule() override;

  // Also gives up the results, the destinations and the four flags.
  void Reset() override;

  // Applies rule to expr; Results holds the results when it fired. False
  // only for an assertion whose pattern did not match.
  bool TryRule(const TMathOnlyObj* expr, const TMathOnlyObj* rule);
  // Whether TryRule(expr, rule) can give a result at all: false when no
  // alternative of rule is an assertion whose pattern could match expr by
  // its head and first parameter (names, or a variable on either side).
  static bool MayFire(const TMathOnlyObj& expr, const TMathOnlyObj& rule);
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

  // The engine call node on each of its built arguments.
  TSetPtr EngineCallResults(const TMathOnlyObj& node, TSetPtr arguments, TMathEngDef* extraDef);
  // x evaluated in place in mode; an evaluation error aborts the run.
  bool EvaluateArg(TMathOnlyObj& x, TEvalMode mode);
  // x, or y of "Comma"(y, engine), is a fact of the engine ("Show" by
  // default); x then becomes y.
  bool FetchArg(TMathOnlyObj& x);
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
  // The expression of TryRule when it is dropped after this rule and no
  // other rule is tried on it: the right side may then take the parts bound
  // to its variables instead of copying them (see MayTakeBindings).
  TMathOnlyObj* Spent = nullptr;
  TMathEngine& Engine;
  TMathEngList& EngList;

private:
  struct TBuildFrame;

  // The steps of building one node. Each either gives the node's results
  // or pushes the build of a part and gives none; the frame then resumes
  // with that part's results (built).
  TSetPtr StartBuild(TBuildFrame& frame);
  TSetPtr ResumeBuild(TBuildFrame& frame, TSetPtr built);
  void PushBuild(const TMathOnlyObj* node, TMathEngDef* extraDef, bool rebuild = false);
  // Rebuild: node with its variables substituted and its parameters and
  // cells built, one result per combination of the parameters'
  // alternatives.
  TSetPtr StartRebuild(TBuildFrame& frame);
  TSetPtr NextParam(TBuildFrame& frame);
  TSetPtr NextCell(TBuildFrame& frame);
  // A parameter or a cell was built.
  TSetPtr ParamBuilt(TBuildFrame& frame, TSetPtr built);
  TSetPtr CellBuilt(TBuildFrame& frame, TSetPtr built);
  // The steps of the control words "Else" and "UsingRules"/"UsingFacts":
  // built is none when the word is met.
  TSetPtr ElseResults(TBuildFrame& frame, TSetPtr built);
  TSetPtr UsingResults(TBuildFrame& frame, TSetPtr built);

  // The alternatives of an "Else" rule in order, until one holds.
  bool TryAlternatives(const TMathOnlyObj* expr, const TMathOnlyObj* rule);
  // One alternative of a rule: an assertion or anything else.
  bool TryAssertion(const TMathOnlyObj* expr, const TMathOnlyObj* rule);

  // Whether the build of side may take what the pattern bound: no variable
  // of pattern has parameters (its binding would hold others) and no
  // variable occurs twice in side, nor in a matrix, which is built once
  // for every element.
  static bool MayTakeBindings(const TMathOnlyObj& pattern, const TMathOnlyObj& side);

  // Set while a right side takes its bindings.
  uint8_t TakeBindings = 0;
  // The nodes being built, the innermost last; kept between builds for
  // their room.
  std::vector<TBuildFrame, TBlockAllocator<TBuildFrame>> Frames;
};

}  // namespace tavlin
