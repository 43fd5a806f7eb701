/*
 * Computes the numbers in an expression tree in place, in one of several modes, and reports
 * whether the tree changed or a condition held. Evaluate walks the tree bottom-up, Step picks a
 * handler from the code of the node's name, and the arithmetic handlers read operands through
 * NumericValue and write their number through Result. A handler that cannot compute leaves its
 * node as it is, while a floating-point fault ends the walk as an EvalException. NormalizeNumbers
 * is a separate pass that turns negative numbers into Minus nodes and very large or small ones
 * into scientific numbers.
 */
#include "eval/evaluator.h"

#include <cfenv>
#include <cmath>

#include "display/math_name_list.h"
#include "eval/eval_codes.h"
#include "math/math_const_obj.h"
#include "math/math_obj.h"
#include "math/math_obj_list.h"
#include "math/math_only_const_obj.h"
#include "styles/style_list.h"
#include "support/number_utils.h"

namespace tavlin {

namespace {

constexpr long double Pi = 3.1415926535897932385L;
constexpr long double Largest32 = 2147483647.0L;
constexpr long double Smallest32 = -2147483648.0L;
// Relative to the number tested, not absolute: near 1000000 a deviation of up to 1e-8 still counts
// as integral.
constexpr long double IntegralTolerance = 1e-14L;
constexpr long double LargestFactorial = 1800;

struct TTableEntry {
  const char* Name;
  int32_t Code;
};

// A code does not imply a step: And, Or, Not, Minus and Parenth, for example, reach the default of
// Step. Minus and Parenth matter to Operand, and function names to the handler of the node above
// them.
constexpr TTableEntry OperationTable[] = {
    {"Num", ecNum},
    {"Minus", ecMinus},
    {"Add", ecAdd},
    {"Sub", ecSub},
    {"Mult", ecMult},
    {"Div", ecDiv},
    {"And", ecAnd},
    {"Or", ecOr},
    {"Not", ecNot},
    {"Parenth", ecParenth},
    {"Power", ecPower},
    {"Sqrt", ecSqrt},
    {"SciNum", ecSciNum},
    {"Factorial", ecFactorial},
    {"Function", ecFunction},
    {"ln", ecLn},
    {"exp", ecExp},
    {"round", ecRound},
    {"trunc", ecTrunc},
    {"L_Pi", ecPi},
    {"Trig", ecTrig},
    {"sin", ecSin},
    {"cos", ecCos},
    {"tan", ecTan},
    {"cot", ecCot},
    {"sec", ecSec},
    {"csc", ecCsc},
    {"arcsin", ecArcSin},
    {"arccos", ecArcCos},
    {"arctan", ecArcTan},
    {"arcsinh", ecArcSinH},
    {"arccosh", ecArcCosH},
    {"arctanh", ecArcTanH},
    {"GreaterThan", ecGreaterThan},
    {"LessThan", ecLessThan},
    {"GreaterThanEqual", ecGreaterThanEqual},
    {"LessThanEqual", ecLessThanEqual},
    {"Equal", ecEqual},
    {"NotEqual", ecNotEqual},
    {"GSF", ecGSF},
    {"GCD", ecGCD},
    {"IsMember", ecIsMember},
    {"Integer", ecInteger},
    {"Real", ecReal},
    {"Even", ecEven},
    {"Odd", ecOdd},
    {"Comma", ecComma},
    {"Element", ecElement},
    {"Cofactor", ecCofactor},
    {"Rows", ecRows},
    {"Columns", ecColumns},
    {"Transpose", ecTranspose},
    {"Expand", ecExpand},
    {"Determinant", ecDeterminant},
};

// Works on unsigned bytes and folds ASCII letters only, so the order of names does not depend on
// the locale or on the signedness of char.
unsigned char Upper(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u >= 'a' && u <= 'z' ? static_cast<unsigned char>(u - 'a' + 'A') : u;
}

// The flags that fail a step.
constexpr int TestedFlags = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;

// Masks every floating-point exception (nothing traps), clears the flags
// and rounds to nearest for the life of a walk; the caller's environment,
// flags included, comes back afterwards. The usual caller masks everything
// and rounds to nearest already: then only its flags are kept, only those
// that the walk tests are cleared for it, and only flags that changed are
// put back, which costs far less than saving the whole environment.
class TFloatScope {
public:
  // Trapping or another rounding mode forces the full save, because feholdexcept alone masks traps
  // but keeps the rounding direction, which is then set separately.
  TFloatScope() {
    Whole = fegetexcept() != 0 || std::fegetround() != FE_TONEAREST;
    if (Whole) {
      std::feholdexcept(&Saved);
      std::fesetround(FE_TONEAREST);
      return;
    }
    Raised = std::fetestexcept(FE_ALL_EXCEPT);
    if (const int tested = Raised & TestedFlags; tested != 0) {
      std::fegetexceptflag(&Flags, tested);
      std::feclearexcept(tested);
    }
  }
  ~TFloatScope() {
    if (Whole) {
      std::fesetenv(&Saved);
      return;
    }
    // If the caller came with invalid and inexact raised, invalid was cleared on entry. With
    // nothing new raised, now holds inexact alone, so added is 0 and lost is invalid, which is set
    // again from Flags.
    const int now = std::fetestexcept(FE_ALL_EXCEPT);
    if (now == Raised) return;
    // Flags the walk raised go; the caller's that it cleared come back.
    if (const int added = now & ~Raised; added != 0) std::feclearexcept(added);
    if (const int lost = Raised & ~now; lost != 0) std::fesetexceptflag(&Flags, lost);
  }
  TFloatScope(const TFloatScope&) = delete;
  TFloatScope& operator=(const TFloatScope&) = delete;

private:
  bool Whole = false;
  // The caller's flags as they were before any was cleared; the destructor compares against them.
  int Raised = 0;
  // Filled only when Whole is true. Flags is filled only in the other case, and then only if a
  // tested flag was raised on entry.
  std::fenv_t Saved;
  std::fexcept_t Flags;
};

// Fails on a raised invalid-operation, division-by-zero or overflow flag.
// Inside a walk these flags are clear before every step, since a step that
// raises one fails here: so testing after each step is testing that step.
void CheckFloat() {
  const int raised = std::fetestexcept(TestedFlags);
  if (raised == 0) return;
  // The flags are cleared before the throw so that the fault is reported once. When several are
  // raised, invalid operation wins over division by zero, and that over overflow.
  std::feclearexcept(raised);
  FailEval(raised & FE_INVALID     ? TEvalFault::InvalidOperation
           : raised & FE_DIVBYZERO ? TEvalFault::ZeroDivide
                                   : TEvalFault::Overflow);
}

long double PowerOf10(long double e) {
  return std::pow(10.0L, e);
}

// The negated test also rejects a NaN, which fails both comparisons. Callers round first, so
// 2147483647.4 rounds to 2147483647 and passes.
long double InRange32(long double r) {
  if (!(r >= Smallest32 && r <= Largest32)) FailEval(TEvalFault::InvalidOperation);
  return r;
}

// A new node of a name that the evaluator makes, in its notation with
// slotCount parameter slots: version 0 of the name when it fits, which a
// file that shows the name brings, else the plain one that every run has
// (FittingVersion). Its parameters are placeholders.
TNodePtr NewOperation(int16_t nameID, int slotCount) {
  TMathObjList& list = *MathObjList;
  return TMathOnlyObj::FromMathObj(*list.FindDefinition(nameID, list.FittingVersion(nameID, slotCount)));
}

}  // namespace

long double RoundedInt32(long double x) {
  return InRange32(RoundHalfEven(x));
}

long double TruncatedInt32(long double x) {
  return InRange32(std::trunc(x));
}

// Overflow leaves the switch for the last throw, so no path returns, as the noreturn declaration
// requires.
void FailEval(TEvalFault fault) {
  switch (fault) {
    case TEvalFault::InvalidOperation: throw EvalException("Evaluator error: Invalid operation", 6030);
    case TEvalFault::ZeroDivide: throw EvalException("Evaluator error: Divide by zero", 6000);
    case TEvalFault::Overflow: break;
  }
  throw EvalException("Evaluator error: Overflow error", 6010);
}

// Infinities and anything above 2147483647 in magnitude are not integral, which also excludes
// -2147483648. A true answer therefore means that RoundedInt32 accepts the value. Zero passes,
// since both sides of the comparison are 0.
bool IsIntegral(long double x) {
  if (std::isnan(x) || std::fabs(x) > Largest32) return false;
  return std::fabs(x - RoundHalfEven(x)) <= std::fabs(x * IntegralTolerance);
}

// Gives the exponent whose mantissa lies in [1, 10) for magnitudes from 1 up, but in [0.1, 1)
// below 1, because the logarithm is truncated toward zero. For 1234 the logarithm 3.09 gives 3 and
// mantissa 1.234; for 0.05 it is -1.30, which gives -1 and mantissa 0.5. Zero, NaN and infinities
// give 0.
int32_t Exponent10(long double x) {
  if (x == 0 || !std::isfinite(x)) return 0;
  const long double magnitude = std::fabs(x);
  auto e = static_cast<int32_t>(std::trunc(std::log10(magnitude)));
  // The logarithm of a power of ten may land a hair off the integer; the
  // mantissa's range decides.
  const long double mantissa = magnitude / PowerOf10(e);
  const long double low = magnitude >= 1 ? 1 : 0.1L;
  if (mantissa >= low * 10)
    ++e;
  else if (mantissa < low)
    --e;
  return e;
}

// Drops the sign; a caller that needs it must put it back, as MakeSciNum does.
long double Mantissa10(long double x) {
  return std::fabs(x) / PowerOf10(Exponent10(x));
}

// ---- The table

TEvaluator::TEvaluator() {
  for (const TTableEntry& entry : OperationTable) Add(std::make_unique<TEvalObj>(entry.Name, entry.Code));
}

TEvaluator::~TEvaluator() = default;

// Orders names without regard to ASCII case; when one name is a prefix of the other, the shorter
// comes first.
int TEvaluator::Compare(TKey key1, TKey key2) const {
  const std::string& a = *static_cast<const std::string*>(key1);
  const std::string& b = *static_cast<const std::string*>(key2);
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    const unsigned char ua = Upper(a[i]);
    const unsigned char ub = Upper(b[i]);
    if (ua != ub) return ua < ub ? -1 : 1;
  }
  return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

TSortedCollection::TKey TEvaluator::KeyOf(const TObject* item) const {
  return &static_cast<const TEvalObj*>(item)->Name;
}

// Searches the table by name and remembers the answer under the name's ID, including code 0 for a
// name outside the table, so that such names are not searched again. New slots are filled with -1,
// which is no operation code, to tell unasked IDs from those known to have none. A negative ID or
// one without a name is not remembered.
int32_t TEvaluator::LookUpCode(const TMathOnlyObj& node) const {
  const int16_t id = node.NameID;
  const std::string* name = id >= 0 ? NameList->NameOf(id) : nullptr;
  if (!name) return ecNone;
  int index;
  const int32_t code = Search(name, index) ? At<TEvalObj>(index)->Code : ecNone;
  const auto slot = static_cast<std::size_t>(id);
  if (slot >= CodeByName.size()) CodeByName.resize(slot + 1, -1);
  CodeByName[slot] = static_cast<int16_t>(code);
  return code;
}

// ---- The walk

TEvalResult TEvaluator::Evaluate(TMathOnlyObj& root, TEvalMode mode) {
  // Must outlive the whole walk: its destructor restores the caller's flags on a normal return and
  // when a step throws.
  TFloatScope floating;
  struct TFrame {
    TMathOnlyObj* Node;
    int32_t Code;
    TEvalMode Mode;
    bool Changed;
    int Next;
  };
  // An explicit stack keeps deep trees off the call stack. Next is the number of the next
  // parameter to visit, counted from 1. A handler rewrites the node object itself, so the pointers
  // that the frames of its ancestors hold stay good.
  std::vector<TFrame> frames;
  frames.reserve(64);
  frames.push_back({&root, CodeOf(root), mode, false, 1});
  for (;;) {
    // This reference dies when a frame is pushed, since the vector may move its storage. Next is
    // advanced and the mode read before that.
    TFrame& top = frames.back();
    if (TMathOnlyObj* param = top.Node->GetParam(top.Next)) {
      ++top.Next;
      // Numbers below the top are left as they are, whatever the mode.
      const int32_t code = CodeOf(*param);
      // Operands of a condition have to be computed before it can be tested: in Boolean mode
      // GreaterThan(Add(1, 2), 2) first becomes GreaterThan(3, 2) by a Real step, and then the
      // comparison holds.
      const TEvalMode paramMode = top.Mode == TEvalMode::Boolean ? TEvalMode::Real : top.Mode;
      // Visiting them would hurt in RealConvert: the mantissa of a scientific number would itself
      // become a scientific number before SciNumConvertStep read it.
      if (code != ecNum) frames.push_back({param, code, paramMode, false, 1});
      continue;
    }
    const TEvalResult own = Step(*top.Node, top.Code, top.Mode);
    // A change anywhere below counts as a change of the whole, but True from the node's own step
    // takes precedence over it.
    const bool changed = own == TEvalResult::Changed || top.Changed;
    const TEvalResult result = own == TEvalResult::True ? TEvalResult::True
                               : changed                ? TEvalResult::Changed
                                                        : TEvalResult::Unchanged;
    frames.pop_back();
    if (frames.empty()) return result;
    if (result == TEvalResult::Changed) frames.back().Changed = true;
  }
}

// Runs the handler of the code and turns the arithmetic exceptions thrown by helpers into the same
// three EvalExceptions that CheckFloat gives. Codes without a handler return at once, without a
// test of the flags.
TEvalResult TEvaluator::Step(TMathOnlyObj& node, int32_t code, TEvalMode mode) {
  TEvalResult result = TEvalResult::Unchanged;
  try {
    switch (code) {
      case ecNum: result = NumConvertStep(node, mode); break;
      case ecSciNum: result = SciNumConvertStep(node, mode); break;
      case ecAdd:
      case ecSub:
      case ecMult:
      case ecSqrt:
      case ecPi: result = ArithmeticStep(node, code, mode); break;
      case ecDiv: result = DivStep(node, mode); break;
      case ecPower: result = PowerStep(node, mode); break;
      case ecFactorial: result = FactorialStep(node); break;
      case ecFunction: result = FunctionStep(node, mode); break;
      case ecTrig: result = TrigStep(node, mode); break;
      case ecGreaterThan:
      case ecLessThan:
      case ecGreaterThanEqual:
      case ecLessThanEqual:
      case ecEqual:
      case ecNotEqual: result = CompareStep(node, code, mode); break;
      case ecIsMember: result = IsMemberStep(node, mode); break;
      case ecComma: result = MatrixProduct(node, mode); break;
      default: return TEvalResult::Unchanged;
    }
  } catch (const EZeroDivide&) {
    FailEval(TEvalFault::ZeroDivide);
  } catch (const EInvalidOp&) {
    FailEval(TEvalFault::InvalidOperation);
  } catch (const EOverflow&) {
    FailEval(TEvalFault::Overflow);
  }
  // An arithmetic step that made its number did so through Result as its
  // last operation, which has tested the flags already.
  const bool arithmetic =
      code == ecAdd || code == ecSub || code == ecMult || code == ecSqrt || code == ecPi || code == ecDiv;
  if (!(arithmetic && result == TEvalResult::Changed && (mode == TEvalMode::Real || mode == TEvalMode::Integer)))
    CheckFloat();
  return result;
}

// Tests the flags before it writes, so a faulty value never replaces the node.
TEvalResult TEvaluator::Result(TMathOnlyObj& node, uint8_t kind, long double value) {
  CheckFloat();
  return MakeNumber(node, kind, value);
}

// ---- Numeric values

const TMathOnlyObj* TEvaluator::ThroughParenth(const TMathOnlyObj* node) const {
  return node && node->Left && CodeOf(*node) == ecParenth ? node->Left.get() : node;
}

// Goes down through minus signs and parentheses, flipping negate at each Minus: for
// Minus(Parenth(Minus(5))) it flips twice and returns the node of 5. The flag is flipped rather
// than set, so a caller may pass in a sign it already has. Null comes back when a Minus or Parenth
// has no operand.
const TMathOnlyObj* TEvaluator::Operand(const TMathOnlyObj* node, bool& negate, int32_t& code) const {
  for (; node; node = node->Left.get()) {
    code = CodeOf(*node);
    if (code == ecMinus)
      negate = !negate;
    else if (code != ecParenth)
      return node;
  }
  return nullptr;
}

// Reads a number, signed, parenthesized or scientific, without changing the tree. It computes
// nothing else: an Add that is still there gives false, so operands must have been evaluated
// first. On false, value may not have been set.
bool TEvaluator::NumericValue(const TMathOnlyObj* node, long double& value) const {
  bool negate = false;
  int32_t code = ecNone;
  node = Operand(node, negate, code);
  if (!node) return false;
  if (code == ecSciNum) return ScaledValue(*node, negate, value);
  if (code != ecNum || !node->Value) return false;
  value = node->Value->Value;
  if (negate) value = -value;
  return true;
}

bool TEvaluator::ScaledValue(const TMathOnlyObj& sciNum, bool negate, long double& value) const {
  // Mantissas and exponents may be scientific numbers again: the work list
  // holds the operands still to read and, as a null node, each product
  // still to form from the two values read last.
  struct TItem {
    const TMathOnlyObj* Node;
    bool Negate;
  };
  std::vector<TItem> work{{&sciNum, negate}};
  std::vector<long double> values;
  while (!work.empty()) {
    TItem item = work.back();
    work.pop_back();
    if (!item.Node) {
      const long double exponent = values.back();
      values.pop_back();
      const long double scaled = values.back() * PowerOf10(exponent);
      values.back() = item.Negate ? -scaled : scaled;
      continue;
    }
    int32_t code = ecNone;
    const TMathOnlyObj* node = Operand(item.Node, item.Negate, code);
    if (!node) return false;
    if (code == ecNum && node->Value) {
      const long double v = node->Value->Value;
      values.push_back(item.Negate ? -v : v);
    } else if (code == ecSciNum && node->Left && node->Right) {
      // Pushed in reverse, so the mantissa is read first, then the exponent, then the product is
      // formed. For SciNum(2.5, 3) values holds 2.5 and 3, and the null item replaces them by 2.5
      // * 1000 = 2500. The sign goes with the product, not with the exponent.
      work.push_back({nullptr, item.Negate});
      work.push_back({node->Right.get(), false});
      work.push_back({node->Left.get(), false});
    } else {
      return false;
    }
  }
  value = values.back();
  return true;
}

// Stricter than NumericValue: it takes no sign or parentheses, and the stored kind must be
// integer, so 3 stored as a real is refused.
bool TEvaluator::WholeNumber(const TMathOnlyObj* node, long double& value) const {
  if (!node || !node->Value || CodeOf(*node) != ecNum || node->Value->Format != nkInteger) return false;
  value = node->Value->Value;
  return true;
}

// ---- Arithmetic

TEvalResult TEvaluator::ArithmeticStep(TMathOnlyObj& node, int32_t code, TEvalMode mode) {
  if (mode == TEvalMode::MatrixAdd && (code == ecAdd || code == ecSub)) return MatrixSum(node);
  if (mode != TEvalMode::Real && mode != TEvalMode::Integer) return TEvalResult::Unchanged;
  if (code == ecPi) return mode == TEvalMode::Real ? Result(node, nkReal, Pi) : TEvalResult::Unchanged;
  long double left, right = 0, value;
  if (!NumericValue(node.Left.get(), left)) return TEvalResult::Unchanged;
  if (code == ecSqrt) {
    // The root of a negative number is left standing instead of failing; the negated test leaves a
    // NaN too.
    if (!(left >= 0)) return TEvalResult::Unchanged;
    value = std::sqrt(left);
  } else {
    if (!NumericValue(node.Right.get(), right)) return TEvalResult::Unchanged;
    value = code == ecAdd ? left + right : code == ecSub ? left - right : left * right;
  }
  if (mode == TEvalMode::Real) return Result(node, nkReal, value);
  // In Integer mode only integral results replace the node: 0.5 + 0.5 becomes 1, while 1 + 0.5 and
  // the root of 2 stay as written. So does 2147483647 + 1, which IsIntegral finds too large.
  return IsIntegral(value) ? Result(node, nkInteger, value) : TEvalResult::Unchanged;
}

TEvalResult TEvaluator::DivStep(TMathOnlyObj& node, TEvalMode mode) {
  long double left, right;
  if (!NumericValue(node.Left.get(), left) || !NumericValue(node.Right.get(), right)) return TEvalResult::Unchanged;
  // The quotient comes first, in every mode: a zero divisor always fails.
  const long double quotient = left / right;
  // Tested here because the paths below that leave the node unchanged do not go through Result.
  CheckFloat();
  if (mode == TEvalMode::Real) return Result(node, nkReal, quotient);
  if (mode != TEvalMode::Integer) return TEvalResult::Unchanged;
  if (IsIntegral(quotient)) return Result(node, nkInteger, quotient);
  if (!IsIntegral(left) || !IsIntegral(right)) return TEvalResult::Unchanged;
  // A fraction that does not divide evenly is reduced: 6/4 has divisor 2 and becomes 3/2. A
  // divisor of 1 must report Unchanged, or a reduced fraction would count as changed on every run.
  const auto divisor = static_cast<long double>(
      GCD(static_cast<int64_t>(RoundedInt32(left)), static_cast<int64_t>(RoundedInt32(right))));
  if (std::fabs(divisor) < 2) return TEvalResult::Unchanged;
  Result(*node.Left, nkInteger, left / divisor);
  Result(*node.Right, nkInteger, right / divisor);
  return TEvalResult::Changed;
}

TEvalResult TEvaluator::PowerStep(TMathOnlyObj& node, TEvalMode mode) {
  long double exponent;
  if (!NumericValue(node.Right.get(), exponent)) return TEvalResult::Unchanged;
  const std::string* baseName = node.Left ? node.Left->GetName() : nullptr;
  // The base is matched by its exact spelling, not through the table, whose comparison ignores
  // case.
  if (baseName && *baseName == "Exp")
    return mode == TEvalMode::Real ? Result(node, nkReal, std::exp(exponent)) : TEvalResult::Unchanged;
  long double base;
  if (!NumericValue(node.Left.get(), base)) return TEvalResult::Unchanged;
  if (mode != TEvalMode::Real && !(mode == TEvalMode::Integer && IsIntegral(base))) return TEvalResult::Unchanged;
  long double value;
  if (base < 0) {
    // A negative base takes integral exponents only, negative ones too.
    if (!IsIntegral(exponent)) return TEvalResult::Unchanged;
    value = Power(base, RoundedInt32(exponent));
  } else {
    // Zero to a negative power is a division by zero.
    value = Power(base, exponent);
  }
  if (mode == TEvalMode::Real) return Result(node, nkReal, value);
  // Integer mode makes integers of integral powers only (2^-1 stays).
  return IsIntegral(value) ? Result(node, nkInteger, value) : TEvalResult::Unchanged;
}

// Works in every mode. Values that are not integral, negative or above the limit leave the node
// alone.
TEvalResult TEvaluator::FactorialStep(TMathOnlyObj& node) {
  long double n;
  if (!NumericValue(node.Left.get(), n) || !IsIntegral(n) || n < 0 || n > LargestFactorial)
    return TEvalResult::Unchanged;
  const long double last = RoundedInt32(n);
  long double product = 1;
  for (long double factor = 2; factor <= last; ++factor) product *= factor;
  // 12! = 479001600 is stored as an integer, 13! = 6227020800 as a real. For 0 and 1 the loop does
  // not run and the product is 1. A product beyond long double raises overflow, which Result
  // reports.
  return Result(node, product < Largest32 ? nkInteger : nkReal, product);
}

// ---- Functions

TEvalResult TEvaluator::FunctionStep(TMathOnlyObj& node, TEvalMode mode) {
  // The function's name is the left parameter and its argument the right one. Matrix functions,
  // GSF and GCD work in Integer mode only; exp, ln, round and trunc in Real mode only.
  const TMathOnlyObj* name = node.Left.get();
  const TMathOnlyObj* argument = ThroughParenth(node.Right.get());
  if (!name || !argument) return TEvalResult::Unchanged;
  const int32_t function = CodeOf(*name);
  if (mode == TEvalMode::Integer) {
    switch (function) {
      case ecGSF: {
        long double v;
        // An argument out of range leaves the node as it is here, whereas in GCD below
        // RoundedInt32 raises an invalid operation for it.
        if (!NumericValue(argument, v) || !(std::fabs(v) <= Largest32)) return TEvalResult::Unchanged;
        return Result(node, nkInteger, SquareFactor(static_cast<int32_t>(RoundedInt32(v))));
      }
      case ecGCD: {
        long double a, b;
        if (CodeOf(*argument) != ecComma || !NumericValue(argument->Left.get(), a) ||
            !NumericValue(argument->Right.get(), b))
          return TEvalResult::Unchanged;
        const int64_t gcd = GCD(static_cast<int64_t>(RoundedInt32(a)), static_cast<int64_t>(RoundedInt32(b)));
        return Result(node, nkInteger, static_cast<long double>(gcd));
      }
      case ecElement:
      case ecCofactor:
      case ecTranspose:
      case ecExpand:
      case ecDeterminant:
      case ecRows:
      case ecColumns: return MatrixFunction(node, function);
      default: return TEvalResult::Unchanged;
    }
  }
  if (mode != TEvalMode::Real) return TEvalResult::Unchanged;
  long double x;
  if (!NumericValue(argument, x)) return TEvalResult::Unchanged;
  switch (function) {
    case ecExp: return Result(node, nkReal, std::exp(x));
    case ecLn: return x > 0 ? Result(node, nkReal, std::log(x)) : TEvalResult::Unchanged;
    // Both give an integer node although the mode is Real: round(2.5) is 2, as halves go to the
    // even neighbour, and trunc(-2.7) is -2.
    case ecRound: return Result(node, nkInteger, RoundedInt32(x));
    case ecTrunc: return Result(node, nkInteger, TruncatedInt32(x));
    default: return TEvalResult::Unchanged;
  }
}

// The parameters are the other way round from FunctionStep: the argument is on the left and the
// function's name on the right. Poles and arguments outside a domain are not tested beforehand;
// they raise flags that Result turns into failures, so cot of 0 fails as a division by zero.
TEvalResult TEvaluator::TrigStep(TMathOnlyObj& node, TEvalMode mode) {
  long double x;
  if (mode != TEvalMode::Real || !node.Right || !NumericValue(node.Left.get(), x)) return TEvalResult::Unchanged;
  long double value;
  switch (CodeOf(*node.Right)) {
    case ecSin: value = std::sin(x); break;
    case ecCos: value = std::cos(x); break;
    case ecTan: value = std::tan(x); break;
    case ecCot: value = 1 / std::tan(x); break;
    case ecSec: value = 1 / std::cos(x); break;
    case ecCsc: value = 1 / std::sin(x); break;
    // For x = 2 the root of -3 raises the invalid flag; for x = 1 the root is 0 and atan2(1, 0)
    // gives half of pi.
    case ecArcSin: value = std::atan2(x, std::sqrt(1 - x * x)); break;
    case ecArcCos: value = std::atan2(std::sqrt(1 - x * x), x); break;
    case ecArcTan: value = std::atan(x); break;
    case ecArcSinH: value = std::asinh(x); break;
    case ecArcCosH: value = std::acosh(x); break;
    case ecArcTanH: value = std::atanh(x); break;
    default: return TEvalResult::Unchanged;
  }
  return Result(node, nkReal, value);
}

// ---- Conditions

TEvalResult TEvaluator::CompareStep(const TMathOnlyObj& node, int32_t code, TEvalMode mode) const {
  long double left, right;
  if (mode != TEvalMode::Boolean || !NumericValue(node.Left.get(), left) || !NumericValue(node.Right.get(), right))
    return TEvalResult::Unchanged;
  // An ordered comparison with a NaN is an invalid operation, whatever
  // instruction the compiler picked for it.
  if ((std::isnan(left) || std::isnan(right)) && code != ecEqual && code != ecNotEqual) std::feraiseexcept(FE_INVALID);
  bool holds = false;
  switch (code) {
    case ecGreaterThan: holds = left > right; break;
    case ecLessThan: holds = left < right; break;
    case ecGreaterThanEqual: holds = left >= right; break;
    case ecLessThanEqual: holds = left <= right; break;
    case ecEqual: holds = left == right; break;
    case ecNotEqual: holds = left != right; break;
    default: break;
  }
  return holds ? TEvalResult::True : TEvalResult::Unchanged;
}

TEvalResult TEvaluator::IsMemberStep(const TMathOnlyObj& node, TEvalMode mode) const {
  long double x;
  if (mode != TEvalMode::Boolean || !node.Right || !NumericValue(node.Left.get(), x)) return TEvalResult::Unchanged;
  bool holds = false;
  switch (CodeOf(*node.Right)) {
    case ecInteger: holds = IsIntegral(x); break;
    // Rounding first removes the deviation that IsIntegral tolerates. Odd is tested as a nonzero
    // remainder because fmod keeps the sign: for -3 it is -1.
    case ecEven: holds = IsIntegral(x) && std::fmod(RoundHalfEven(x), 2) == 0; break;
    case ecOdd: holds = IsIntegral(x) && std::fmod(RoundHalfEven(x), 2) != 0; break;
    default: break;  // "Real" has no test
  }
  return holds ? TEvalResult::True : TEvalResult::Unchanged;
}

// ---- Conversions

TEvalResult TEvaluator::NumConvertStep(TMathOnlyObj& node, TEvalMode mode) {
  if (!node.Value) return TEvalResult::Unchanged;
  const long double v = node.Value->Value;
  const uint8_t kind = node.Value->Format;
  if (mode == TEvalMode::RealConvert) {
    if (kind == nkReal) {
      MakeSciNum(node, v);
      return TEvalResult::Changed;
    }
    if (kind == nkInteger) return Result(node, nkReal, v);
  } else if (mode == TEvalMode::IntConvert && kind != nkInteger && IsIntegral(v)) {
    return Result(node, nkInteger, RoundedInt32(v));
  }
  return TEvalResult::Unchanged;
}

// The way back from MakeSciNum: in RealConvert SciNum(1.5, 3) becomes the real 1500, so repeated
// runs alternate between the two forms. IntConvert gives the integer 1500 directly but leaves a
// value such as 1.5 alone.
TEvalResult TEvaluator::SciNumConvertStep(TMathOnlyObj& node, TEvalMode mode) {
  long double v;
  if ((mode != TEvalMode::RealConvert && mode != TEvalMode::IntConvert) || !NumericValue(&node, v))
    return TEvalResult::Unchanged;
  if (mode == TEvalMode::RealConvert) return Result(node, nkReal, v);
  return IsIntegral(v) ? Result(node, nkInteger, RoundedInt32(v)) : TEvalResult::Unchanged;
}

// ---- Making numbers

TStyleObj& TEvaluator::StyleOfNumbers() const {
  return NumberStyle ? *NumberStyle : MathObjList->Styles->SymbolsStyle();
}

void TEvaluator::ResolveNumberNotation(TStyleObj& style) {
  // The notation of a number depends on its style's name only, not on its
  // value or kind: one display tells the version for every number.
  std::unique_ptr<TMathObj> display =
      TMathObj::CreateHolding("Num", &style, TMathConstObj::CreateValue(nkInteger, &style, 0));
  Numbers.Version = MathObjList->GetVersion(*display);
  Numbers.StyleCode = display->GetStyleCode();
  Numbers.List = &*MathObjList;
  Numbers.Style = &style;
  Numbers.StyleName = style.GetName();
}

TEvalResult TEvaluator::MakeNumber(TMathOnlyObj& node, uint8_t kind, long double value) {
  TStyleObj& style = StyleOfNumbers();
  // The style's name is compared as well as its address, since the notation depends on the name
  // and a renamed style keeps its address.
  if (Numbers.List != &*MathObjList || Numbers.Style != &style || Numbers.StyleName != style.GetName())
    ResolveNumberNotation(style);
  // What FromMathObj makes of the display number "Num" of the kind and
  // value in that style, without building the display.
  node.BecomeValue(NameList->NumID, Numbers.Version, Numbers.StyleCode, value, kind,
                   kind == nkInteger ? 0 : AutoDecimals(value));
  return TEvalResult::Changed;
}

// Turns a negative number into a Minus over its magnitude and returns the node that now holds the
// number. Other numbers stay in place, and fabs makes a negative zero positive.
TMathOnlyObj& TEvaluator::SignForm(TMathOnlyObj& number) {
  TMathOnlyConstObj& value = *number.Value.get();
  if (!(value.Value < 0)) {
    value.Value = std::fabs(value.Value);
    return number;
  }
  TNodePtr minus = NewOperation(NameList->GetID("Minus"), 1);
  // Negated before the copy is taken, so the duplicate under the Minus holds the magnitude. After
  // ReplaceWith the node passed in is the Minus itself, and the number must be reached through its
  // Left.
  value.Value = -value.Value;
  minus->Left = TMathOnlyObj::Duplicate(number);
  number.ReplaceWith(std::move(minus));
  return *number.Left;
}

void TEvaluator::MakeSciNum(TMathOnlyObj& node, long double x) {
  TNodePtr sciNum = NewOperation(NameList->SciNumID, 2);
  TNodePtr mantissa = TMathOnlyObj::Create(0);
  TNodePtr exponent = TMathOnlyObj::Create(0);
  // The mantissa keeps the sign, which the magnitude alone would lose.
  const long double m = Mantissa10(x);
  MakeNumber(*mantissa, nkReal, x < 0 ? -m : m);
  MakeNumber(*exponent, nkInteger, Exponent10(x));
  // The exponent needs its sign form here, as NormalizeNumbers does not visit the nodes made
  // during its own pass: 0.00005 becomes SciNum(0.5, Minus(4)).
  SignForm(*exponent);
  sciNum->Left = std::move(mantissa);
  sciNum->Right = std::move(exponent);
  node.ReplaceWith(std::move(sciNum));
}

void TEvaluator::NormalizeNumbers(TMathOnlyObj& root) {
  struct TFrame {
    TMathOnlyObj* Node;
    int Next;
  };
  std::vector<TFrame> frames{{&root, 1}};
  while (!frames.empty()) {
    TFrame& top = frames.back();
    if (TMathOnlyObj* param = top.Node->GetParam(top.Next)) {
      ++top.Next;
      frames.push_back({param, 1});
      continue;
    }
    TMathOnlyObj& node = *top.Node;
    // Popped before the node is rewritten, so the Minus or SciNum put in its place is not walked
    // again.
    frames.pop_back();
    if (!node.Value || CodeOf(node) != ecNum) continue;
    TMathOnlyObj& number = SignForm(node);
    const long double v = number.Value->Value;
    // Well inside [1e-8, 1e8) the decimal exponent is small without
    // computing it.
    const long double magnitude = std::fabs(v);
    const bool small = v == 0 || (magnitude >= 1e-8L && magnitude < 1e8L);
    // Numbers turn scientific when the exponent reaches 9 in magnitude: 123456789 has exponent 8
    // and stays, 1234567890 has 9 and changes. A number of scientific kind changes whatever its
    // size, and infinities and NaN stay. Since the sign was taken off first, -2000000000 ends as
    // Minus(SciNum(2, 9)).
    if (std::isfinite(v) && ((!small && std::abs(Exponent10(v)) + 1 > 9) || number.Value->Format == nkScientific))
      MakeSciNum(number, v);
  }
}

}  // namespace tavlin
