/*
 * Runs the evaluator on small expression trees and compares what is left of each tree, the
 * returned code and the failure message with expected values. Evaluate rewrites the tree in place
 * according to a mode, and NormalizeNumbers can afterwards turn signs and exponents into nodes of
 * their own. A table covers the arithmetic, while separate tests cover what a printed tree cannot
 * show: reuse of nodes and records, floating-point flags, the choice of notations, and trees too
 * large or too deep for a naive walk. The fixture gives each test a fresh run.
 */
#include "eval/evaluator.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <limits>
#include <string>

#include "display/sym_obj.h"
#include "eval/eval_run.h"
#include "harness/gui_app.h"
#include "harness/seams.h"
#include "math/expr_text.h"
#include "math/math_const_obj.h"
#include "math/math_obj.h"
#include "math/math_obj_list.h"
#include "math/math_only_const_obj.h"
#include "math/matrix_only_obj.h"
#include "styles/style_list.h"

namespace tavlin {
namespace {

using enum TEvalMode;
using enum TEvalResult;

// A fresh run whose numbers are made in the running list's "Symbols"
// style, as the text notation makes its numbers, so that made numbers
// print like parsed ones.
class TEvalTest : public test::TGuiTest {
protected:
  void SetUp() override { Run = std::make_unique<TEvalRun>(); }
  void TearDown() override { Run.reset(); }

  // Registers the sign and scientific notations as version 0.
  static void RegisterSignAndSciNum() {
    // The parsed trees are dropped at once; parsing them is what registers the notations.
    ParseExpr("Minus(a)");
    ParseExpr("SciNum(a, b)");
  }

  std::unique_ptr<TEvalRun> Run;
};

// ---- The table of cases

constexpr TEvalResult Fails{0};

// Printed has two meanings, chosen by Code: the resulting tree for a normal row, the exact error
// text for a row marked Fails. Normalized may stay null, and then the second pass is not run for
// the row.
struct TRow {
  const char* Input;
  TEvalMode Mode;
  // Unchanged, Changed, True, or Fails.
  TEvalResult Code;
  // The tree after Evaluate, or the message of the failure.
  const char* Printed;
  // The tree after NormalizeNumbers as well, where it matters.
  const char* Normalized = nullptr;
};

// GoogleTest finds this overload by its name and uses it to describe the row in its output, where
// it would otherwise print raw bytes.
void PrintTo(const TRow& row, std::ostream* out) {
  *out << row.Input << " in mode " << int(row.Mode);
}

// These texts serve twice: as the expected message of a failing row and as the key by which the
// test picks the expected help context.
constexpr const char* DivideByZero = "Evaluator error: Divide by zero";
constexpr const char* InvalidOperation = "Evaluator error: Invalid operation";
constexpr const char* OverflowError = "Evaluator error: Overflow error";

const TRow Rows[] = {
    // Sums, differences, products: real numbers in mode 0, integers in mode 1.
    {"Add(2, 3)", Real, Changed, "5:3"},
    {"Add(2, 3)", Integer, Changed, "5"},
    {"Add(2, 0.5)", Integer, Unchanged, "Add(2, 0.5)"},
    {"Sub(2, 5)", Real, Changed, "-3:3", "Minus(3:3)"},
    {"Mult(2.5, 4)", Integer, Changed, "10"},
    {"Add(x, 2)", Real, Unchanged, "Add(x, 2)"},
    {"Add(Mult(2, 3), Minus(Parenth(4)))", Integer, Changed, "2"},
    {"Add(SciNum(1.5, 2), 1)", Real, Changed, "151:2"},
    {"Add(Div(1, 2), Add(x, 1))", Real, Changed, "Add(0.5:4, Add(x, 1))"},
    {"Add(2, 3)", RealConvert, Unchanged, "Add(2, 3)"},
    {"Add(Minus(2), 3)", Real, Changed, "1:3"},
    // Quotients and fraction reduction.
    {"Div(6, 4)", Real, Changed, "1.5:3"},
    {"Div(6, 4)", Integer, Changed, "Div(3, 2)"},
    {"Div(-6, 4)", Integer, Changed, "Div(-3, 2)"},
    {"Div(7, 5)", Integer, Unchanged, "Div(7, 5)"},
    {"Div(6, 3)", Integer, Changed, "2"},
    {"Div(1, 0)", Real, Fails, DivideByZero},
    {"Div(1, 0)", Integer, Fails, DivideByZero},
    {"Div(1, 0)", RealConvert, Fails, DivideByZero},
    {"Div(0, 0)", Real, Fails, InvalidOperation},
    // Conditions: only at the top and only in mode 2, operands in mode 0.
    {"Equal(Add(2, 3), 5)", Boolean, True, "Equal(5:3, 5)"},
    {"And(LessThan(1, 2), LessThan(3, 4))", Boolean, Unchanged, "And(LessThan(1, 2), LessThan(3, 4))"},
    {"LessThan(1, 2)", Boolean, True, "LessThan(1, 2)"},
    {"LessThan(1, 2)", Real, Unchanged, "LessThan(1, 2)"},
    {"GreaterThan(1, 2)", Boolean, Unchanged, "GreaterThan(1, 2)"},
    {"GreaterThanEqual(2, 2)", Boolean, True, "GreaterThanEqual(2, 2)"},
    {"LessThanEqual(3, 2)", Boolean, Unchanged, "LessThanEqual(3, 2)"},
    {"NotEqual(1, 2)", Boolean, True, "NotEqual(1, 2)"},
    {"LessThan(#nan, 2)", Boolean, Fails, InvalidOperation},
    {"IsMember(4, Even)", Boolean, True, "IsMember(4, Even)"},
    {"IsMember(-3, Odd)", Boolean, True, "IsMember(-3, Odd)"},
    {"IsMember(4, Odd)", Boolean, Unchanged, "IsMember(4, Odd)"},
    {"IsMember(2.5, Integer)", Boolean, Unchanged, "IsMember(2.5, Integer)"},
    {"IsMember(4, Real)", Boolean, Unchanged, "IsMember(4, Real)"},
    // Conversions act on the evaluated number itself.
    {"4", RealConvert, Changed, "4:3"},
    {"4.5", RealConvert, Changed, "SciNum(4.5:3, 0)"},
    {"-4.5", RealConvert, Changed, "SciNum(-4.5:3, 0)", "SciNum(Minus(4.5:3), 0)"},
    {"4.0", IntConvert, Changed, "4"},
    {"4.5", IntConvert, Unchanged, "4.5"},
    {"4", IntConvert, Unchanged, "4"},
    {"SciNum(1.5, 2)", RealConvert, Changed, "150:2"},
    {"SciNum(1.5, 2)", IntConvert, Changed, "150"},
    {"SciNum(1.5, Minus(1))", IntConvert, Unchanged, "SciNum(1.5, Minus(1))"},
    // A number of the scientific kind is already in real form; an integral
    // one converts to an integer, and its value counts as any other.
    {"2.5:s", RealConvert, Unchanged, "2.5:s"},
    {"4:s", IntConvert, Changed, "4"},
    {"4.5:s", IntConvert, Unchanged, "4.5:s"},
    {"Add(2.5:s, 1)", Real, Changed, "3.5:3"},
    {"LessThan(2.5:s, 3)", Boolean, True, "LessThan(2.5:s, 3)"},
    // Factorials in every mode.
    {"Factorial(5)", Real, Changed, "120"},
    {"Factorial(5)", Boolean, Changed, "120"},
    {"Factorial(5)", MatrixMult, Changed, "120"},
    {"Factorial(0)", Integer, Changed, "1"},
    {"Factorial(13)", Integer, Changed, "6227020800:1"},
    {"Factorial(1801)", Real, Unchanged, "Factorial(1801)"},
    {"Factorial(2.5)", Real, Unchanged, "Factorial(2.5)"},
    {"Factorial(-1)", Real, Unchanged, "Factorial(-1)"},
    // Extended precision reaches 1754!, far beyond a double.
    {"Factorial(171)", Real, Changed, "1.241018070217667823e+309:1"},
    {"Factorial(1754)", Real, Changed, "1.9792618901050100553e+4930:1"},
    {"Factorial(1755)", Real, Fails, OverflowError},
    // Powers.
    {"Power(-8, 0.3333333333333333)", Real, Unchanged, "Power(-8, 0.3333333333333333)"},
    {"Power(-2, 3)", Real, Changed, "-8:3"},
    {"Power(-2, -2)", Real, Changed, "0.25:4"},
    {"Power(-2, -3)", Integer, Unchanged, "Power(-2, -3)"},
    {"Power(2, -1)", Integer, Unchanged, "Power(2, -1)"},
    {"Power(2, 0.5)", Integer, Unchanged, "Power(2, 0.5)"},
    {"Power(2, 10)", Integer, Changed, "1024"},
    {"Power(4, 0.5)", Integer, Changed, "2"},
    {"Power(2.5, 2)", Integer, Unchanged, "Power(2.5, 2)"},
    {"Power(Exp, 1)", Real, Changed, "2.7182818284590452354:3"},
    {"Power(Exp, 1)", Integer, Unchanged, "Power(Exp, 1)"},
    {"Power(0, 0)", Real, Changed, "1:3"},
    {"Power(0, 2)", Real, Changed, "0:16"},
    {"Power(0, -1)", Real, Fails, DivideByZero},
    {"Power(10, -5000)", Real, Changed, "0:16"},
    {"Power(10, 400)", Real, Changed, "1e+400:1"},
    {"Power(10, 5000)", Real, Fails, OverflowError},
    // Underflow is masked; overflow of the extended range fails.
    {"Mult(1e-200, 1e-200)", Real, Changed, "1.0000000000000000001e-400"},
    {"Mult(1e-3000, 1e-3000)", Real, Changed, "0:16"},
    {"Mult(1e300, 1e300)", Real, Changed, "1e+600:1"},
    {"Mult(1e3000, 1e3000)", Real, Fails, OverflowError},
    {"Function(exp, -20000)", Real, Changed, "0:16"},
    {"Function(exp, 20000)", Real, Fails, OverflowError},
    // Roots and pi.
    {"Sqrt(16)", Integer, Changed, "4"},
    {"Sqrt(2)", Integer, Unchanged, "Sqrt(2)"},
    {"Sqrt(2)", Real, Changed, "1.4142135623730950488:3"},
    {"Sqrt(-4)", Real, Unchanged, "Sqrt(-4)"},
    {"L_Pi", Real, Changed, "3.1415926535897932385:3"},
    {"L_Pi", Integer, Unchanged, "L_Pi"},
    // Functions.
    {"Function(ln, 0)", Real, Unchanged, "Function(ln, 0)"},
    {"Function(ln, Parenth(1))", Real, Changed, "0:16"},
    {"Function(LN, 1)", Real, Changed, "0:16"},
    {"Function(exp, 0)", Real, Changed, "1:3"},
    {"Function(round, 2.5)", Real, Changed, "2"},
    {"Function(round, 3.5)", Real, Changed, "4"},
    {"Function(round, 1e10)", Real, Fails, InvalidOperation},
    {"Function(trunc, -2.7)", Real, Changed, "-2"},
    {"Function(exp, 0)", Integer, Unchanged, "Function(exp, 0)"},
    {"Function(GCD, Comma(12, 18))", Integer, Changed, "6"},
    {"Function(GCD, Parenth(Comma(12, -18)))", Integer, Changed, "6"},
    {"Function(GCD, Comma(12, 0))", Integer, Fails, DivideByZero},
    {"Function(GCD, Comma(0, 0))", Integer, Fails, InvalidOperation},
    {"Function(GSF, 72)", Integer, Changed, "6"},
    {"Function(GSF, 7)", Integer, Changed, "1"},
    {"Function(GSF, -72)", Integer, Changed, "1"},
    // Square factors of primes beyond the prime table (10007, 46337).
    {"Function(GSF, 200280098)", Integer, Changed, "10007"},
    {"Function(GSF, 2147117569)", Integer, Changed, "46337"},
    {"Function(GSF, 72)", Real, Unchanged, "Function(GSF, 72)"},
    // Trigonometry, with names in any case.
    {"Trig(0, sin)", Real, Changed, "0:16"},
    {"Trig(0, SIN)", Real, Changed, "0:16"},
    {"Trig(1, cos)", Real, Changed, "0.5403023058681397174:4"},
    {"Trig(1, arcsin)", Real, Changed, "1.5707963267948966193:3"},
    {"Trig(0, cot)", Real, Fails, DivideByZero},
    {"Trig(2, arcsin)", Real, Fails, InvalidOperation},
    {"Trig(1, arctanh)", Real, Fails, DivideByZero},
    {"Trig(0.5, arccosh)", Real, Fails, InvalidOperation},
    {"Trig(0, sin)", Integer, Unchanged, "Trig(0, sin)"},
    {"Trig(0, x)", Real, Unchanged, "Trig(0, x)"},
    // Matrix functions (mode 1).
    {"Function(Element(1, 2), [[1, 2], [3, 4]])", Integer, Changed, "2"},
    {"Function(Element(3, 1), [[1, 2], [3, 4]])", Integer, Unchanged, "Function(Element(3, 1), [[1, 2], [3, 4]])"},
    {"Function(Element(1.0, 2), [[1, 2], [3, 4]])", Integer, Unchanged, "Function(Element(1:1, 2), [[1, 2], [3, 4]])"},
    {"Function(Cofactor(1, 1), [[1, 2], [3, 4]])", Integer, Changed, "4"},
    {"Function(Cofactor(2, 2), [[1, 2, 3], [4, 5, 6], [7, 8, 9]])", Integer, Changed, "[[1, 3], [7, 9]]"},
    {"Function(Rows, [[1, 2, 3], [4, 5, 6]])", Integer, Changed, "2"},
    {"Function(Columns, [[1, 2, 3], [4, 5, 6]])", Integer, Changed, "3"},
    {"Function(Rows, Parenth([[1, 2, 3]]))", Integer, Changed, "1"},
    {"Function(Rows, x)", Integer, Unchanged, "Function(Rows, x)"},
    {"Function(Transpose, [[1, 2, 3], [4, 5, 6]])", Integer, Changed, "[[1, 4], [2, 5], [3, 6]]"},
    {"Function(Expand, Mult(2, [[1, 2], [3, 4]]))", Integer, Changed,
     "[[Mult(2, 1), Mult(2, 2)], [Mult(2, 3), Mult(2, 4)]]"},
    {"Function(Expand, Mult(Parenth([[1, 2]]), Parenth(x)))", Integer, Changed,
     "[[Mult(1, Parenth(x)), Mult(2, Parenth(x))]]"},
    {"Function(Expand, Mult([[1]], [[2]]))", Integer, Unchanged, "Function(Expand, Mult([[1]], [[2]]))"},
    {"Function(Determinant, Comma(Comma(Comma([[a, b], [c, d]], Add(x, y)), Sub(x, y)), Mult(x, y)))", Integer,
     TEvalResult::Changed, "Sub(Mult(a, d), Mult(b, c))"},
    {"Function(Determinant, Comma(Comma(Comma([[1, b], [c, d]], Add(x, y)), Sub(x, y)), Mult(x, y)))", Integer,
     TEvalResult::Changed, "Sub(d, Mult(b, c))"},
    {"Function(Determinant, Comma(Comma(Comma([[0, b], [c, d]], Add(x, y)), Sub(x, y)), Mult(x, y)))", Integer,
     TEvalResult::Changed, "Sub(0, Mult(b, c))"},
    {"Function(Determinant, Parenth(Comma(Comma(Comma(Parenth([[a, b, c], [d, e, f], [g, h, i]]), Add(x, y)), "
     "Sub(x, y)), Mult(x, y))))",
     TEvalMode::Integer, TEvalResult::Changed,
     "Add(Sub(Mult(a, Sub(Mult(e, i), Mult(f, h))), Mult(b, Sub(Mult(d, i), Mult(f, g)))), "
     "Mult(c, Sub(Mult(d, h), Mult(e, g))))"},
    {"Function(Determinant, Comma(Comma(Comma([[7]], Add(x, y)), Sub(x, y)), Mult(x, y)))", Integer, Changed, "7"},
    {"Function(Determinant, Comma(Comma(Comma([[1, 2]], Add(x, y)), Sub(x, y)), Mult(x, y)))", Integer,
     TEvalResult::Unchanged, "Function(Determinant, Comma(Comma(Comma([[1, 2]], Add(x, y)), Sub(x, y)), Mult(x, y)))"},
    {"Function(Transpose, [[1, 2]])", Real, Unchanged, "Function(Transpose, [[1, 2]])"},
    // Element-wise sums (mode 5) and products (mode 6) of matrices.
    {"Add([[1, 2], [3, 4]], [[5, 6], [7, 8]])", MatrixAdd, Changed, "[[Add(1, 5), Add(2, 6)], [Add(3, 7), Add(4, 8)]]"},
    {"Sub([[1, 2]], [[5, 6]])", MatrixAdd, Changed, "[[Sub(1, 5), Sub(2, 6)]]"},
    {"Add([[1, 2]], [[1], [2]])", MatrixAdd, Unchanged, "Add([[1, 2]], [[1], [2]])"},
    {"Add([[1, 2]], [[5, 6]])", Real, Unchanged, "Add([[1, 2]], [[5, 6]])"},
    {"Comma(Mult([[1, 2]], [[3], [4]]), Add(a, b))", MatrixMult, Changed, "[[Add(Mult(1, 3), Mult(2, 4))]]"},
    {"Comma(Mult([[1, 2], [3, 4]], [[5, 6], [7, 8]]), Add(a, b))", MatrixMult, Changed,
     "[[Add(Mult(1, 5), Mult(2, 7)), Add(Mult(1, 6), Mult(2, 8))], "
     "[Add(Mult(3, 5), Mult(4, 7)), Add(Mult(3, 6), Mult(4, 8))]]"},
    {"Comma(Mult([[1, 2, 3]], [[4], [5], [6]]), Add(a, b))", MatrixMult, Changed,
     "[[Add(Add(Mult(1, 4), Mult(2, 5)), Mult(3, 6))]]"},
    {"Comma(Mult([[2]], [[3, 4]]), Add(a, b))", MatrixMult, Changed, "[[Mult(2, 3), Mult(2, 4)]]"},
    {"Comma(Mult([[1, 2]], [[3, 4]]), Add(a, b))", MatrixMult, Unchanged, "Comma(Mult([[1, 2]], [[3, 4]]), Add(a, b))"},
    // Numbers into sign and scientific form.
    {"-2500000000", Real, Unchanged, "-2.5e+09:w", "Minus(SciNum(2.5:3, 9))"},
    {"1.2e-10", Real, Unchanged, "1.2e-10", "SciNum(0.12:4, Minus(9))"},
    {"150000000", Real, Unchanged, "1.5e+08:w", "1.5e+08:w"},
    // The scientific kind takes scientific form whatever its exponent.
    {"2.5:s", Real, Unchanged, "2.5:s", "SciNum(2.5:3, 0)"},
    {"-0.0125:s", Real, Unchanged, "-0.0125:s", "Minus(SciNum(0.125:4, Minus(1)))"},
    {"f(150:s, 150)", Real, Unchanged, "f(150:s, 150)", "f(SciNum(1.5:3, 2), 150)"},
    {"-0.0", Real, Unchanged, "-0:1", "0:1"},
    {"Mult(Minus(3), 2)", Integer, Changed, "-6", "Minus(6)"},
};

// Joins the fixture with the row parameter. Each row is a test of its own with its own SetUp, so
// no row depends on what another one registered.
class EvaluatorTableTest : public TEvalTest, public ::testing::WithParamInterface<TRow> {};

TEST_P(EvaluatorTableTest, EvaluatesAsTheRowSays) {
  const TRow& row = GetParam();
  // Has to come before the row is parsed and evaluated, so that Minus and SciNum nodes made later
  // find these notations in place.
  RegisterSignAndSciNum();
  TNodePtr tree = ParseExpr(row.Input);
  if (row.Code == Fails) {
    // The tree is kept as text because evaluation works in place; after a failure nothing else
    // would tell what it looked like before.
    const std::string before = PrintExpr(*tree);
    try {
      Evaluator->Evaluate(*tree, row.Mode);
      ADD_FAILURE() << "no failure, result " << PrintExpr(*tree);
    } catch (const EvalException& e) {
      EXPECT_STREQ(e.what(), row.Printed);
      // The help context follows the message: 6000 for division by zero, 6030 for an invalid
      // operation, and 6010 for the one remaining text, the overflow. A new message would need a
      // branch here.
      EXPECT_EQ(e.HelpContext, std::string(row.Printed) == DivideByZero       ? 6000
                               : std::string(row.Printed) == InvalidOperation ? 6030
                                                                              : 6010);
    }
    EXPECT_EQ(PrintExpr(*tree), before) << "a failing step leaves the tree alone";
    return;
  }
  // The code is checked along with the tree, since a tree alone may not tell the cases apart:
  // LessThan(1, 2) prints the same whether the answer is True or Unchanged.
  EXPECT_EQ(Evaluator->Evaluate(*tree, row.Mode), row.Code);
  EXPECT_EQ(PrintExpr(*tree), row.Printed);
  if (row.Normalized) {
    // Works on the tree that Evaluate left and not on a fresh parse: Sub(2, 5) first becomes -3:3
    // and only then Minus(3:3).
    Evaluator->NormalizeNumbers(*tree);
    EXPECT_EQ(PrintExpr(*tree), row.Normalized);
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, EvaluatorTableTest, ::testing::ValuesIn(Rows));

// ---- Numbers

using EvaluatorTest = TEvalTest;

TEST_F(EvaluatorTest, IntegralTestToleratesTheLastDigits) {
  EXPECT_TRUE(IsIntegral(0));
  EXPECT_TRUE(IsIntegral(-3));
  // Extended precision does tell this value from 1e9, so it passes by tolerance and not by
  // rounding. The tolerance grows with the number: here the difference is one part in 1e15.
  EXPECT_TRUE(IsIntegral(1e9L + 1e-6L));
  EXPECT_FALSE(IsIntegral(2.5));
  // Beside zero there is no such tolerance, so a tiny number is not mistaken for 0.
  EXPECT_FALSE(IsIntegral(1e-15L));
  EXPECT_TRUE(IsIntegral(2147483647));
  // The largest 32-bit integer is the limit: one more is a whole number but no longer counts as
  // integral.
  EXPECT_FALSE(IsIntegral(2147483648.0L));
  EXPECT_FALSE(IsIntegral(NAN));
}

TEST_F(EvaluatorTest, MantissaLiesInItsDecade) {
  struct TCase {
    long double X;
    int32_t Exponent;
    long double Mantissa;
  };
  // The mantissa has no sign, and the number's size is mantissa times 10 to the exponent. From 1
  // upwards the mantissa lies from 1 to below 10, so 999.5 is 9.995 with exponent 2. Below 1 it
  // lies from 0.1 to below 1, so 1.2e-10 is 0.12 with exponent -9 and not 1.2 with -10. Zero gives
  // 0 for both.
  const TCase cases[] = {{0, 0, 0},          {1, 0, 1},
                         {1000, 3, 1},       {999.5L, 2, 9.995L},
                         {-2.5e9L, 9, 2.5L}, {1.2e-10L, -9, 0.12L},
                         {0.5L, 0, 0.5L},    {static_cast<long double>(0.001), -2, 0.1L},
                         {1e-9L, -8, 0.1L}};
  for (const TCase& c : cases) {
    // The exponent must be exact, while the mantissa may differ in the last digits because it
    // comes from a scaling.
    EXPECT_EQ(Exponent10(c.X), c.Exponent) << double(c.X);
    EXPECT_NEAR(double(Mantissa10(c.X)), double(c.Mantissa), 1e-15) << double(c.X);
  }
}

TEST_F(EvaluatorTest, MadeNumbersAreWhatTheirDisplayWouldGive) {
  // NumberStyle none takes the running list's "Symbols" style.
  for (TStyleObj* style : {static_cast<TStyleObj*>(nullptr), &MathObjList->Styles->ParamStyle()}) {
    Evaluator->NumberStyle = style;
    // Repeats the rule for a missing style, so that the expected number below is built in the
    // style the evaluator should have picked.
    TStyleObj* shown = style ? style : &MathObjList->Styles->SymbolsStyle();
    // Kinds and values are crossed without regard to fit, so the integer kind also gets -3.25.
    // With two styles, three kinds and six values this makes 36 comparisons.
    for (uint8_t kind : {nkInteger, nkReal, nkScientific}) {
      for (double value : {0.0, 5.0, -3.25, 1234.5, 1e-7, 1e20}) {
        TNodePtr made = TMathOnlyObj::Create(0);
        EXPECT_EQ(Evaluator->MakeNumber(*made, kind, value), Changed);
        // The expected node takes the long way: a display object holding the constant is built
        // first and then converted. MakeNumber skips the display, so the two must agree in every
        // property that IsEqual compares.
        auto display = TMathObj::CreateHolding("Num", shown, TMathConstObj::CreateValue(kind, shown, value));
        TNodePtr expected = TMathOnlyObj::FromMathObj(*display);
        EXPECT_TRUE(made->IsEqual(*expected)) << PrintExpr(*made) << " against " << PrintExpr(*expected);
      }
    }
  }
}

TEST_F(EvaluatorTest, MadeNumbersKeepTheWholeExtendedRange) {
  // Passing any of these through a double would show: 1e400 would become infinite, -1e-400 would
  // become zero, and a third would lose digits.
  const long double values[] = {1e400L, -1e-400L, std::numeric_limits<long double>::max(),
                                std::numeric_limits<long double>::denorm_min(), 1.0L / 3};
  for (long double value : values) {
    // The node starts as a plain name, so the number's value record has to be created and cannot
    // be taken over from an operand.
    TNodePtr node = ParseExpr("x");
    EXPECT_EQ(Evaluator->MakeNumber(*node, nkReal, value), TEvalResult::Changed);
    ASSERT_TRUE(node->Value);
    // Compared exactly, without a tolerance, since storing a number must not change it.
    EXPECT_EQ(node->Value->Value, value) << PrintExpr(*node);
  }
}

// A step's number is made in the node itself: the value record of an
// operand is reused, Value2 starts at 0, the operands go back to the pool
// and a selection among them moves to the node, as replacing the node
// would leave it.
TEST_F(EvaluatorTest, ANumberIsMadeInPlaceOfItsOperation) {
  TNodePtr tree = ParseExpr("f(Add(2.5, 3))");
  TMathOnlyObj& sum = *tree->Left;
  // Selects an operand that is about to disappear, to see where the selection goes.
  sum.Right->Selected = 1;
  // Gives the record a recognisable leftover. If the record were reused without a reset, the 7
  // would turn up in the result.
  sum.Left->Value->Value2 = 7;
  // Remembers the record's address, not its content, as reuse can only be proved by identity. The
  // left operand's record is the one expected to survive.
  const TStreamObject* record = sum.Left->Value.Record();
  EXPECT_EQ(Evaluator->Evaluate(*tree, TEvalMode::Real), TEvalResult::Changed);
  // The parent still points to the same node: the sum became the number and was not replaced by a
  // new node.
  EXPECT_EQ(tree->Left.get(), &sum);
  EXPECT_EQ(sum.Value.Record(), record);
  EXPECT_EQ(sum.Value->Value2, 0);
  EXPECT_EQ(sum.ParamCount(), 0);
  EXPECT_EQ(sum.Selected, 1);
  // The selection moves up to the node that took the operand's place and no further.
  EXPECT_EQ(tree->Selected, 0);
  TNodePtr expected = TMathOnlyObj::Create(0);
  // 2.5 + 3 = 5.5 made in an empty node, with the same selection set by hand. Comparing whole
  // nodes catches a leftover of the operation that the single checks above would miss.
  Evaluator->MakeNumber(*expected, nkReal, 5.5);
  expected->Selected = 1;
  EXPECT_TRUE(sum.IsEqual(*expected));
}

TEST_F(EvaluatorTest, NamesAreLookedUpWithoutRegardToCase) {
  // The spelling is ignored but the code is fixed: all three names must give the same number, and
  // a renumbering of the codes would fail here.
  for (const char* name : {"SIN", "sin", "Sin"}) EXPECT_EQ(Evaluator->CodeOf(*ParseExpr(name)), 31) << name;
  EXPECT_EQ(Evaluator->CodeOf(*ParseExpr("determinant")), 114);
  EXPECT_EQ(Evaluator->CodeOf(*ParseExpr("Exp")), 21);
  // Zero means that the name is not known. The whole name has to match, so sine is not taken for
  // sin.
  EXPECT_EQ(Evaluator->CodeOf(*ParseExpr("sine")), 0);
}

// ---- Floating-point state

TEST_F(EvaluatorTest, TheCallersFloatingPointStateComesBack) {
  TNodePtr tree = ParseExpr("Div(1, 0)");
  // Starts from clear flags, so that the last check speaks only about what the call left behind.
  std::feclearexcept(FE_ALL_EXCEPT);
  // With these traps enabled an unmasked division by zero would end the process with a signal. The
  // evaluator therefore has to mask the exceptions itself and report the failure as a C++
  // exception.
  feenableexcept(FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW);
  EXPECT_THROW(Evaluator->Evaluate(*tree, TEvalMode::Real), EvalException);  // no trap
  // The traps are turned off again before anything else computes, since they would otherwise stay
  // enabled for later tests in the process.
  fedisableexcept(FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW);
  EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0);
}

// With every exception masked, as callers have it, only the flags are kept:
// a raised flag of the caller's neither fails the walk nor gets lost, and
// the walk's own flags do not leak out.
TEST_F(EvaluatorTest, TheCallersFlagsComeBackAndDoNotFailTheWalk) {
  // Before holds the flags the caller has raised when the walk begins; the same set must be found
  // afterwards. Add(1, 2) with a raised division flag must still succeed, and Div(1, 3), which is
  // inexact, must not add its own flag to an empty set.
  struct TCase {
    const char* Input;
    int Before;
  };
  const TCase cases[] = {
      {"Add(1, 2)", FE_DIVBYZERO},
      {"Div(1, 3)", 0},
      {"Div(1, 3)", FE_INEXACT | FE_OVERFLOW},
      {"Mult(2, 3)", 0},
  };
  for (const TCase& c : cases) {
    TNodePtr tree = ParseExpr(c.Input);
    // Cleared after parsing and not before, because reading the numbers may raise flags of its
    // own.
    std::feclearexcept(FE_ALL_EXCEPT);
    // Raising overflow may raise inexact as well, so the row with FE_OVERFLOW names both and its
    // expected set holds on either kind of implementation.
    if (c.Before != 0) std::feraiseexcept(c.Before);
    EXPECT_EQ(Evaluator->Evaluate(*tree, TEvalMode::Real), TEvalResult::Changed) << c.Input;
    EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), c.Before) << c.Input;
  }
  // Leaves no flags behind for the tests that follow.
  std::feclearexcept(FE_ALL_EXCEPT);
}

TEST_F(EvaluatorTest, AFailureOfAnEarlierCallDoesNotLinger) {
  TNodePtr failing = ParseExpr("Div(1, 0)");
  // The same evaluator fails first and then has to succeed, so the division flag raised here must
  // be gone before the next walk looks at its flags.
  EXPECT_THROW(Evaluator->Evaluate(*failing, TEvalMode::Real), EvalException);
  TNodePtr tree = ParseExpr("Add(1, 2)");
  EXPECT_EQ(Evaluator->Evaluate(*tree, TEvalMode::Real), TEvalResult::Changed);
}

// ---- The notations of the nodes the evaluator makes

TEST_F(EvaluatorTest, EveryRunHasPlainMinusAndSciNumNotations) {
  // Nothing in this run shows "Minus" or "SciNum".
  test::TScriptedMessages messages;
  TNodePtr tree = ParseExpr("Add(-1, -2)");
  // Unlike the table test, this one does not register the notations first, so normalizing has to
  // supply them itself.
  Evaluator->NormalizeNumbers(*tree);
  EXPECT_EQ(PrintExpr(*tree), "Add(Minus(1), Minus(2))");
  TNodePtr number = ParseExpr("4.5");
  EXPECT_EQ(Evaluator->Evaluate(*number, TEvalMode::RealConvert), TEvalResult::Changed);
  EXPECT_EQ(PrintExpr(*number), "SciNum(4.5:3, 0)");
  // The missing notations must be filled in silently, without a question or warning to the user.
  EXPECT_TRUE(messages.Messages().empty());
  // Both show as plain notations with a slot for each parameter.
  std::unique_ptr<TMathObj> display = tree->ToMathObj(false);
  // Parameter 1 of the sum is Minus(1), whose notation needs one slot. SciNum needs two, for the
  // mantissa and the exponent.
  EXPECT_EQ(display->GetParamSlot(1)->ParamSlotCount(), 1);
  EXPECT_EQ(number->ToMathObj(false)->ParamSlotCount(), 2);
  // Converting to a display and back must give an equal tree, which fails if a made node carries a
  // version that its notation does not have.
  EXPECT_TRUE(TMathOnlyObj::FromMathObj(*display)->IsEqual(*tree));
}

TEST_F(EvaluatorTest, AFilesOwnMinusNotationOverridesThePlainOne) {
  // "Minus" as a file draws it: a bar before its one slot, version 0.
  TStyleList& sheet = *MathObjList->Styles;
  // Builds a display object with two parts, a symbol and one parameter slot, to act as the
  // notation of a file.
  auto own = std::make_unique<TMathObj>("Minus", &sheet.ParamStyle());
  own->AddPart(std::make_unique<TSymStrObj>(&sheet.SymbolsStyle(), "\x96"));
  own->AddPart(std::make_unique<TMathObj>("a", &sheet.ParamStyle()));
  // Looking up the version also registers the notation, and as the first of its name it gets 0.
  // This has to happen before the number is normalized. The test stops here otherwise, because the
  // checks below rely on that version.
  ASSERT_EQ(MathObjList->GetVersion(*own), 0);
  TNodePtr tree = ParseExpr("-3");
  Evaluator->NormalizeNumbers(*tree);
  // Version 0 shows that the file's notation was chosen. The printed text alone would not, as
  // Minus(3) prints the same for the plain one.
  EXPECT_EQ(tree->Version, 0);
  EXPECT_EQ(PrintExpr(*tree), "Minus(3)");
  std::unique_ptr<TMathObj> display = tree->ToMathObj(false);
  // The cast gives null if the first part is not a symbol string, which the assertion below
  // catches before the text is read.
  auto* bar = dynamic_cast<const TSymStrObj*>(display->Part(0));
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->Text, "\x96");

  // A "SciNum" of one slot cannot take mantissa and exponent: the plain
  // one stands in.
  auto oneSlot = std::make_unique<TMathObj>("SciNum", &sheet.ParamStyle());
  oneSlot->AddPart(std::make_unique<TMathObj>("a", &sheet.ParamStyle()));
  // The unsuitable notation now occupies version 0, so the evaluator cannot settle the matter by
  // taking the first version it finds.
  ASSERT_EQ(MathObjList->GetVersion(*oneSlot), 0);
  TNodePtr scientific = ParseExpr("4.5");
  Evaluator->Evaluate(*scientific, TEvalMode::RealConvert);
  EXPECT_EQ(scientific->ParamCount(), 2);
  // The node needs two slots and version 0 has one, so it must refer to another version; the
  // display below confirms that this one has room for both parameters.
  EXPECT_NE(scientific->Version, 0);
  EXPECT_EQ(scientific->ToMathObj(false)->ParamSlotCount(), 2);
}

// ---- Matrices

TEST_F(EvaluatorTest, ADeterminantExpandsThenEvaluatesToItsValue) {
  TNodePtr tree = ParseExpr(
      "Function(Determinant, Comma(Comma(Comma([[2, 1, 1], [1, 3, 2], [1, 1, 4]], Add(x, y)), Sub(x, y)), "
      "Mult(x, y)))");
  // The Integer pass only expands the determinant into products and differences. It does not
  // compute them in the same call, so the expanded form can be checked before the second pass.
  ASSERT_EQ(Evaluator->Evaluate(*tree, TEvalMode::Integer), TEvalResult::Changed);
  // The ones of the first row take no product.
  EXPECT_EQ(PrintExpr(*tree), "Add(Sub(Mult(2, Sub(Mult(3, 4), Mult(2, 1))), Sub(4, Mult(2, 1))), Sub(1, Mult(3, 1)))");
  // The second pass reduces the expansion: 2 x (12 - 2) = 20, less 4 - 2 = 2 gives 18, plus 1 - 3
  // = -2 gives 16.
  ASSERT_EQ(Evaluator->Evaluate(*tree, TEvalMode::Real), TEvalResult::Changed);
  EXPECT_EQ(PrintExpr(*tree), "16:3");
}

TEST_F(EvaluatorTest, TooLargeAnExpansionFailsBeforeMemoryRunsOut) {
  // A dense 10 x 10 matrix expands to about twenty million nodes.
  std::string rows;
  for (int r = 0; r < 10; ++r) {
    rows += r ? ", [" : "[";
    // The elements run from 2 to 101. Zeros and ones are avoided because the expansion simplifies
    // them away, as the table rows with a 0 or 1 in the matrix show, and that would make the tree
    // smaller than intended.
    for (int c = 0; c < 10; ++c) rows += (c ? ", " : "") + std::to_string(r * 10 + c + 2);
    rows += "]";
  }
  TNodePtr tree =
      ParseExpr("Function(Determinant, Comma(Comma(Comma([" + rows + "], Add(x, y)), Sub(x, y)), Mult(x, y)))");
  const std::string before = PrintExpr(*tree);
  try {
    // Expanding along rows gives 10! = 3628800 products, so the size has to be judged before the
    // nodes are made. The refusal is reported as an overflow error.
    Evaluator->Evaluate(*tree, TEvalMode::Integer);
    ADD_FAILURE() << "the expansion was made";
  } catch (const EvalException& e) {
    EXPECT_STREQ(e.what(), OverflowError);
  }
  // The refusal must come before the tree is touched, so the matrix is still there in full.
  EXPECT_EQ(PrintExpr(*tree), before);
}

TEST_F(EvaluatorTest, AMatrixProductEvaluatesElementByElementWhenTakenOut) {
  TNodePtr tree = ParseExpr("Comma(Mult([[1, 2], [3, 4]], [[5, 6], [7, 8]]), Add(a, b))");
  ASSERT_EQ(Evaluator->Evaluate(*tree, TEvalMode::MatrixMult), TEvalResult::Changed);
  // A reference into the tree: the elements are evaluated where they are, so tree has to stay
  // alive during the loops.
  const auto& product = *tree->Matrix.get();
  // The multiplication leaves sums of products as elements. Worked out they are 5 + 14 = 19, 6 +
  // 16 = 22, 15 + 28 = 43 and 18 + 32 = 50.
  const int expected[2][2] = {{19, 22}, {43, 50}};
  for (int r = 1; r <= 2; ++r) {
    for (int c = 1; c <= 2; ++c) {
      // At counts rows and columns from 1, the array of expected values from 0.
      TMathOnlyObj& element = *product.At(r, c);
      // Each element is handed over as the root of its own evaluation. Integer mode is used so
      // that the result prints without a kind suffix.
      EXPECT_EQ(Evaluator->Evaluate(element, Integer), Changed);
      EXPECT_EQ(PrintExpr(element), std::to_string(expected[r - 1][c - 1]));
    }
  }
}

// ---- Deep trees

// op(op(...op(leaf, right)..., right), right), nested depth deep, built
// without recursion.
TNodePtr Chain(const char* op, TNodePtr leaf, int depth, const char* right = "1") {
  // One level is parsed once and copied for each step. Parsing the nested text as a whole would
  // depend on how deep the parser can go. The name a only holds the place of the left operand.
  const TNodePtr level = ParseExpr(std::string(op) + "(a, " + right + ")");
  TNodePtr tree = std::move(leaf);
  for (int i = 0; i < depth; ++i) {
    TNodePtr node = TMathOnlyObj::Duplicate(*level);
    // Moves the tree built so far under the new node, replacing the placeholder. The leaf
    // therefore ends up at the bottom, and a depth of 0 would return the leaf itself.
    node->Left = std::move(tree);
    tree = std::move(node);
  }
  return tree;
}

TEST_F(EvaluatorTest, DeepTreesEvaluateWithoutRecursion) {
  // The first depth is the named limit for expressions; the second goes far beyond it, where one
  // stack frame per level could exhaust the stack.
  for (int depth : {MaxExprDepth, 20 * MaxExprDepth}) {
    TNodePtr tree = Chain("Add", ParseExpr("1"), depth);
    EXPECT_EQ(Evaluator->Evaluate(*tree, TEvalMode::Integer), TEvalResult::Changed);
    // One leaf of 1 plus a 1 on each level makes depth + 1.
    EXPECT_EQ(PrintExpr(*tree), std::to_string(depth + 1));
  }
}

TEST_F(EvaluatorTest, DeepNumbersAreReadWithoutRecursion) {
  // SciNum(SciNum(...SciNum(1, 0)..., 0), 0) inside a chain of signs.
  TNodePtr number = Chain("SciNum", ParseExpr("SciNum(1, 0)"), 20 * MaxExprDepth, "0");
  const TNodePtr sign = ParseExpr("Minus(a)");
  // The number of signs is even, so they cancel. Each scientific level multiplies by 10 to the
  // power 0, so the whole chain still has the value 1.
  for (int i = 0; i < 2 * MaxExprDepth; ++i) {
    TNodePtr minus = TMathOnlyObj::Duplicate(*sign);
    minus->Left = std::move(number);
    number = std::move(minus);
  }
  TNodePtr tree = ParseExpr("Add(a, 1)");
  // The deep number is put in place after parsing, for the same reason that the chain is not
  // parsed as text.
  tree->Left = std::move(number);
  // The scientific numbers evaluate (they have no step of their own in
  // mode 0), so the walk goes down the chain as well.
  EXPECT_EQ(Evaluator->Evaluate(*tree, TEvalMode::Real), TEvalResult::Changed);
  // 1 + 1 = 2. An odd number of signs would give 0, so a lost or doubled sign shows up here.
  EXPECT_EQ(PrintExpr(*tree), "2:3");
}

TEST_F(EvaluatorTest, DeepTreesNormalizeWithoutRecursion) {
  RegisterSignAndSciNum();
  // The only negative number sits at the very bottom, so the walk has to reach the last level to
  // find anything to change.
  TNodePtr tree = Chain("Mult", ParseExpr("-1"), 20 * MaxExprDepth);
  Evaluator->NormalizeNumbers(*tree);
  const TMathOnlyObj* node = tree.get();
  // Follows the left operands in a loop and prints only the small right operand of each level, so
  // the check itself does not need to handle the deep tree at once. The assertion stops at the
  // first level that was altered.
  for (int i = 0; i < 20 * MaxExprDepth; ++i) {
    ASSERT_EQ(PrintExpr(*node->Right), "1");
    node = node->Left.get();
  }
  // After as many steps as there are levels the node is the leaf, where -1 has become a sign
  // around 1.
  EXPECT_EQ(PrintExpr(*node), "Minus(1)");
}

}  // namespace
}  // namespace tavlin
