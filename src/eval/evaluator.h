// The evaluator: computes numbers inside expression trees for the rule
// engine's built-in engines ("Real_Eval", "Int_Eval", ...).
//
// It knows a fixed table of operation names, looked up without regard to
// case, and replaces each node it can compute by a number node, in place.
// Arithmetic is done in extended precision (long double), and results are
// stored in it: a result beyond the extended range is an overflow. Invalid
// operations, division by zero and overflow never trap: the walk runs with
// the floating-point exceptions masked, tests the flags after each node's
// own step and raises EvalException before the node changes. Underflow and
// loss of precision are masked: a result that underflows is the tiny value
// or zero. A step that lacks what it needs (a missing parameter, a value
// that is not a number, another mode) leaves the tree alone and answers
// TEvalResult::Unchanged.
//
// Walks keep their own stacks, so trees of any depth are safe. Numbers are
// made in NumberStyle; when that is none, in the "Symbols" style of the
// running object list's own sheet, the sheet that every notation of the run
// is drawn in (the evaluator never writes NumberStyle itself).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "math/math_only_obj.h"
#include "persist/collection.h"
#include "persist/errors.h"

namespace tavlin {

class TMathObjList;
class TMatrixOnlyObj;
class TStyleObj;

// Evaluation modes: what the evaluating engines (Real_Eval, Int_Eval, ...)
// ask for.
enum class TEvalMode : uint8_t {
  Real = 0,
  Integer = 1,
  Boolean = 2,
  RealConvert = 3,
  IntConvert = 4,
  MatrixAdd = 5,
  MatrixMult = 6,
};

// Results of an evaluation step.
enum class TEvalResult : uint8_t { Unchanged = 7, Changed = 8, True = 9 };

// Number kinds of MakeNumber: the Format of the node's value.
inline constexpr uint8_t nkInteger = 0;
inline constexpr uint8_t nkReal = 1;
inline constexpr uint8_t nkScientific = 2;

class EvalException : public Exception {
public:
  using Exception::Exception;
};

// One entry of the operation table.
class TEvalObj : public TObject {
public:
  TEvalObj(std::string name, int32_t code) : Name(std::move(name)), Code(code) {}

  std::string Name;
  int32_t Code;
};

// |x| <= 2147483647 and x within |x| * 1e-14 of the nearest integer.
bool IsIntegral(long double x);
// 0 for 0 (and for a value that is not finite); otherwise the decimal
// exponent that puts Mantissa10 in [1, 10) for |x| >= 1 and in [0.1, 1)
// below.
int32_t Exponent10(long double x);
long double Mantissa10(long double x);

class TEvaluator : public TSortedCollection {
public:
  // Keeps the expansion of a determinant within memory: a dense 9 x 9
  // matrix expands to about two million nodes, 10 x 10 to twenty million;
  // a larger one fails as an overflow before any of it is built.
  static constexpr int32_t MaxExpansionNodes = 1 << 22;

  TEvaluator();
  ~TEvaluator() override;

  int Compare(TKey key1, TKey key2) const override;
  TKey KeyOf(const TObject* item) const override;

  // May replace node and nodes below it; raises EvalException.
  TEvalResult Evaluate(TMathOnlyObj& node, TEvalMode mode);
  // Sign form ("Minus" of a positive number) and scientific form where due,
  // for every number at and below node.
  void NormalizeNumbers(TMathOnlyObj& node);
  // The operation code of the node's name; 0 when it has none.
  int32_t CodeOf(const TMathOnlyObj& node) const {
    const auto slot = static_cast<std::size_t>(node.NameID);
    return slot < CodeByName.size() && CodeByName[slot] >= 0 ? CodeByName[slot] : LookUpCode(node);
  }
  // node becomes a number of kind 0 (whole), 1 (decimal) or 2 (scientific).
  TEvalResult MakeNumber(TMathOnlyObj& node, uint8_t kind, long double value);
  // node becomes "SciNum"(Mantissa10(x) with the sign of x, Exponent10(x)),
  // a negative exponent in sign form. "Minus" and "SciNum" take the
  // notation of version 0 when it has one slot (two for "SciNum"), which a
  // file that shows them brings; the run's plain one otherwise.
  void MakeSciNum(TMathOnlyObj& node, long double x);

  // The style of new numbers, set by the active document; none: the
  // "Symbols" style of the running object list's sheet.
  TStyleObj* NumberStyle = nullptr;

private:
  struct TTemplates;

  // ---- The walk and its steps (evaluator.cpp)
  TEvalResult Step(TMathOnlyObj& node, int32_t code, TEvalMode mode);
  TEvalResult ArithmeticStep(TMathOnlyObj& node, int32_t code, TEvalMode mode);
  TEvalResult DivStep(TMathOnlyObj& node, TEvalMode mode);
  TEvalResult PowerStep(TMathOnlyObj& node, TEvalMode mode);
  TEvalResult FactorialStep(TMathOnlyObj& node);
  TEvalResult FunctionStep(TMathOnlyObj& node, TEvalMode mode);
  TEvalResult TrigStep(TMathOnlyObj& node, TEvalMode mode);
  TEvalResult CompareStep(const TMathOnlyObj& node, int32_t code, TEvalMode mode) const;
  TEvalResult IsMemberStep(const TMathOnlyObj& node, TEvalMode mode) const;
  TEvalResult NumConvertStep(TMathOnlyObj& node, TEvalMode mode);
  TEvalResult SciNumConvertStep(TMathOnlyObj& node, TEvalMode mode);
  // The value of a number, a "Parenth", "Minus" or "SciNum" tree; false
  // for anything else.
  bool NumericValue(const TMathOnlyObj* node, long double& value) const;
  bool ScaledValue(const TMathOnlyObj& sciNum, bool negate, long double& value) const;
  // Reads through "Parenth" and "Minus" (each "Minus" flipping negate) to
  // the operand below and its code; none when a chain ends without one.
  const TMathOnlyObj* Operand(const TMathOnlyObj* node, bool& negate, int32_t& code) const;
  // The value of a number node of integer kind.
  bool WholeNumber(const TMathOnlyObj* node, long double& value) const;
  // MakeNumber of a value that a step computed: a raised flag fails first.
  TEvalResult Result(TMathOnlyObj& node, uint8_t kind, long double value);
  // The first parameter of a "Parenth", or node itself.
  const TMathOnlyObj* ThroughParenth(const TMathOnlyObj* node) const;
  TStyleObj& StyleOfNumbers() const;
  // The version and style code of a number made in style.
  void ResolveNumberNotation(TStyleObj& style);
  // The sign rule: a negative number becomes "Minus" of its magnitude;
  // returns the number node, which has moved below the "Minus".
  TMathOnlyObj& SignForm(TMathOnlyObj& number);

  // ---- Matrices (evaluator_matrix.cpp)
  TEvalResult MatrixFunction(TMathOnlyObj& node, int32_t function);
  TEvalResult MatrixSum(TMathOnlyObj& node);
  TEvalResult MatrixProduct(TMathOnlyObj& node, TEvalMode mode);
  TEvalResult ExpandStep(TMathOnlyObj& node, const TMathOnlyObj& argument);
  TEvalResult DeterminantStep(TMathOnlyObj& node, const TMathOnlyObj& argument);
  // The cofactor expansion of the square part of matrix from row down,
  // in the columns given, and the number of nodes it takes, counted up to
  // just beyond limit.
  TNodePtr Expansion(const TMatrixOnlyObj& matrix, int row, const std::vector<int>& columns,
                     const TTemplates& templates) const;
  int64_t ExpansionSize(const TMatrixOnlyObj& matrix, int row, const std::vector<int>& columns, int64_t limit) const;
  // A number node of integer kind whose value rounds to target.
  bool IsWholeNumber(const TMathOnlyObj& node, long double target) const;
  // The matrix of node, when it carries one.
  const TMatrixOnlyObj* MatrixOf(const TMathOnlyObj* node) const;

  // CodeOf a name not met before: the table is searched and the code kept.
  int32_t LookUpCode(const TMathOnlyObj& node) const;

  // Operation codes by name number, filled as names are met; -1 unknown.
  // Name numbers never change within a run, which the evaluator lives in.
  mutable std::vector<int16_t> CodeByName;

  // The notation of the numbers made last, for the style of that name.
  struct TNumberNotation {
    const TMathObjList* List = nullptr;
    const TStyleObj* Style = nullptr;
    std::string StyleName;
    int16_t Version = 0;
    int16_t StyleCode = 0;
  } Numbers;
};

// The evaluator of the run, created by the start-up routine.
inline TRunGlobal<TEvaluator> Evaluator("Evaluator");

}  // namespace tavlin
