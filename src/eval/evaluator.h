// The evaluator: computes numbers inside expression trees for the rule
// engine's built-in engines ("Real_Eval", "Int_Eval", ...).
//
// It knows a fixed table of operation names, looked up without regard to
// case, and replaces each node it can compute by a number node, in place.
// Arithmetic is done in extended precision; invalid operations, division
// by zero, overflow and underflow never trap but are tested around each
// step and raised as EvalException. A step that lacks what it needs
// (a missing parameter, a value that is not a number, another mode) leaves
// the tree alone and answers evUnchanged.
#pragma once

#include <cstdint>
#include <string>

#include "math/math_only_obj.h"
#include "persist/collection.h"
#include "persist/errors.h"

namespace tavlin {

class TStyleObj;

// Evaluation modes.
inline constexpr uint8_t emReal = 0;
inline constexpr uint8_t emInteger = 1;
inline constexpr uint8_t emBoolean = 2;
inline constexpr uint8_t emRealConvert = 3;
inline constexpr uint8_t emIntConvert = 4;
inline constexpr uint8_t emMatrixAdd = 5;
inline constexpr uint8_t emMatrixMult = 6;

// Results of an evaluation step.
inline constexpr uint8_t evUnchanged = 7;
inline constexpr uint8_t evChanged = 8;
inline constexpr uint8_t evTrue = 9;

class EvalException : public Exception {
public:
  using Exception::Exception;
};

class TEvaluator : public TSortedCollection {
public:
  TEvaluator();
  ~TEvaluator() override;

  int Compare(TKey key1, TKey key2) const override;
  TKey KeyOf(const TObject* item) const override;

  // May replace node and nodes below it; raises EvalException.
  uint8_t Evaluate(TMathOnlyObj& node, uint8_t mode);
  // Sign form ("Minus" of a positive number) and scientific form where due,
  // for every number at and below node.
  void NormalizeNumbers(TMathOnlyObj& node);
  // The operation code of the node's name; 0 when it has none.
  int32_t CodeOf(const TMathOnlyObj& node) const;
  // node becomes a number of kind 0 (whole), 1 (decimal) or 2 (scientific).
  uint8_t MakeNumber(TMathOnlyObj& node, uint8_t kind, long double value);

  // The style of new numbers; none: the "Symbols" style of the default
  // style sheet.
  TStyleObj* NumberStyle = nullptr;
};

// The evaluator of the run, created by the start-up routine.
inline TRunGlobal<TEvaluator> Evaluator("Evaluator");

}  // namespace tavlin
