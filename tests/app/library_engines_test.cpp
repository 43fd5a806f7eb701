// The engines of library/standard.equ, run as `tavlin run ENGINE --uses
// library/standard.equ --expr ...` runs them: a table of expressions and
// results per engine, with expressions on which no rule may fire, and the
// derivatives of random polynomials checked against finite differences.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/command_line.h"

namespace tavlin {
namespace {

// What one run leaves behind: the exit status and the whole text of each stream, kept apart so
// that a test can require one of them to be empty.
struct TRun {
  int Status;
  std::string Out;
  std::string Err;
};

// Runs the command line in this process, with string streams in place of the standard ones.
// Nothing carries over from one call to the next except the library's path, which is built once.
TRun RunEngine(const std::string& engine, const std::string& expr) {
  static const std::string Library = std::string(TAVLIN_SOURCE_DIR) + "/library/standard.equ";
  std::vector<std::string> words{"run", engine, "--uses", Library, "--expr", expr};
  // The views point into words, so words has to stay alive and unchanged until RunCommandLine
  // returns.
  std::vector<std::string_view> args(words.begin(), words.end());
  std::ostringstream out, err;
  const int status = RunCommandLine(args, out, err);
  return {status, out.str(), err.str()};
}

struct TCase {
  const char* Engine;
  const char* Expr;
  // "" when no rule may fire.
  const char* Result;
};

// Holds each run to one of two outcomes: a result printed with a newline and status 0, or no
// output and status 1 when no rule fires. The error stream must be empty in both, so an expression
// on which nothing fires is not reported as an error.
void Check(const std::vector<TCase>& cases) {
  for (const TCase& c : cases) {
    const TRun r = RunEngine(c.Engine, c.Expr);
    const std::string expected = *c.Result ? std::string(c.Result) + "\n" : "";
    EXPECT_EQ(r.Out, expected) << c.Engine << " " << c.Expr << "\n" << r.Err;
    EXPECT_EQ(r.Status, *c.Result ? 0 : 1) << c.Engine << " " << c.Expr << "\n" << r.Err;
    EXPECT_EQ(r.Err, "") << c.Engine << " " << c.Expr;
  }
}

// Evaluate and Integer print numbers differently: 10:3 from the one, a bare 5 from the other. A
// negative value comes back as a Minus node around a positive number. Integer reduces 6/4 by the
// common factor 2 to 3/2, but 7/5 is already in lowest terms and gives no result. Comparisons of
// unknowns stay undecided rather than becoming False.
TEST(LibraryEngines, EvaluateIntegerAndDecideGoThroughTheEvaluator) {
  Check({
      {"Evaluate", "Add(Mult(2, 3), 4)", "10:3"},
      {"Evaluate", "Div(1, 4)", "0.25:4"},
      {"Evaluate", "Sub(2, 5)", "Minus(3:3)"},
      {"Evaluate", "Trig(0, cos)", "1:3"},
      {"Evaluate", "Add(Mult(2, 3), x)", "Add(6:3, x)"},
      {"Evaluate", "Add(x, 1)", ""},
      {"Integer", "Add(2, 3)", "5"},
      {"Integer", "Div(6, 4)", "Div(3, 2)"},
      {"Integer", "Factorial(5)", "120"},
      {"Integer", "Add(2, 0.5)", ""},
      {"Integer", "Div(7, 5)", ""},
      {"Decide", "Equal(Add(2, 3), 5)", "True"},
      {"Decide", "LessThan(3, 2)", "False"},
      {"Decide", "And(LessThan(1, 2), GreaterThan(3, 4))", "False"},
      {"Decide", "Or(LessThan(1, 2), GreaterThan(3, 4))", "True"},
      {"Decide", "Not(Equal(1, 2))", "True"},
      {"Decide", "IsMember(4, Even)", "True"},
      {"Decide", "Equal(x, y)", ""},
      {"Decide", "LessThan(x, 2)", ""},
  });
}

// Several cases need more than one rewrite, at different depths. The long sum is what
// Differentiate makes of x times x squared: its terms come to x^2 and 2x^2, hence Mult(3, Power(x,
// 2)).
TEST(LibraryEngines, SimplifyAppliesTheUsualIdentitiesEverywhere) {
  Check({
      {"Simplify", "Add(x, 0)", "x"},
      {"Simplify", "Mult(Add(x, 0), 1)", "x"},
      {"Simplify", "Mult(0, Add(x, y))", "0"},
      {"Simplify", "Sub(x, x)", "0"},
      {"Simplify", "Add(x, x)", "Mult(2, x)"},
      {"Simplify", "Add(Mult(2, x), Mult(3, x))", "Mult(5, x)"},
      {"Simplify", "Mult(x, 3)", "Mult(3, x)"},
      {"Simplify", "Mult(Power(x, 2), x)", "Power(x, 3)"},
      {"Simplify", "Power(Power(x, 2), 3)", "Power(x, 6)"},
      {"Simplify", "Add(Mult(2, 3), 4)", "10"},
      {"Simplify", "Add(2, Minus(5))", "Minus(3)"},
      {"Simplify", "Div(6, 4)", "Div(3, 2)"},
      {"Simplify", "Power(2, 10)", "1024"},
      {"Simplify", "Function(ln, Function(exp, x))", "x"},
      {"Simplify", "Add(Power(Trig(x, sin), 2), Power(Trig(x, cos), 2))", "1"},
      {"Simplify", "Add(Mult(1, Power(x, 2)), Mult(x, Mult(Mult(2, Power(x, 1)), 1)))", "Mult(3, Power(x, 2))"},
      {"Simplify", "Add(x, y)", ""},
      {"Simplify", "Power(2, 0.5)", ""},
      {"Simplify", "Div(7, 5)", ""},
      {"Simplify", "Mult(2, 3.5)", "7"},
      // Doubled parentheses become one pair, never none: the product of 2
      // and a sum stays that and is not drawn as 2x+1.
      {"Simplify", "Mult(2, Parenth(Parenth(Add(x, 1))))", "Mult(2, Parenth(Add(x, 1)))"},
      {"Simplify", "Mult(2, Parenth(Add(x, 1)))", ""},
  });
}

// The products are spread out but not collected: the square of a + b keeps Mult(a, b) and Mult(b,
// a) as separate terms. Texts are compared exactly, so the nesting and order of the sums count as
// well.
TEST(LibraryEngines, ExpandMultipliesProductsOutOverSums) {
  Check({
      {"Expand", "Mult(x, Add(y, z))", "Add(Mult(x, y), Mult(x, z))"},
      {"Expand", "Mult(x, Sub(y, z))", "Sub(Mult(x, y), Mult(x, z))"},
      {"Expand", "Mult(Add(a, b), Add(c, d))", "Add(Add(Mult(a, c), Mult(a, d)), Add(Mult(b, c), Mult(b, d)))"},
      {"Expand", "Power(Add(a, b), 2)", "Add(Add(Mult(a, a), Mult(a, b)), Add(Mult(b, a), Mult(b, b)))"},
      {"Expand", "Add(x, y)", ""},
      {"Expand", "Mult(x, y)", ""},
  });
}

// The results are expected unsimplified, with factors such as 1 and terms such as Mult(0, x) still
// in place. For 1/x the quotient rule gives (0 * x - 1 * 1) / x^2, exactly as the rule writes it.
TEST(LibraryEngines, DifferentiateKnowsSumsProductsQuotientsPowersAndTheChainRule) {
  Check({
      {"Differentiate", "Deriv(x, x)", "1"},
      {"Differentiate", "Deriv(y, x)", "0"},
      {"Differentiate", "Deriv(3, x)", "0"},
      {"Differentiate", "Deriv(Add(x, 3), x)", "Add(1, 0)"},
      {"Differentiate", "Deriv(Mult(x, Power(x, 2)), x)",
       "Add(Mult(1, Power(x, 2)), Mult(x, Mult(Mult(2, Power(x, 1)), 1)))"},
      {"Differentiate", "Deriv(Div(1, x), x)", "Div(Sub(Mult(0, x), Mult(1, 1)), Power(x, 2))"},
      {"Differentiate", "Deriv(Trig(Mult(2, x), sin), x)", "Mult(Trig(Mult(2, x), cos), Add(Mult(0, x), Mult(2, 1)))"},
      {"Differentiate", "Deriv(Function(ln, x), x)", "Div(1, x)"},
      {"Differentiate", "Deriv(Sqrt(x), x)", "Div(1, Mult(2, Sqrt(x)))"},
      // A function the library does not know is not taken for a constant.
      {"Differentiate", "Deriv(f(x), x)", ""},
      {"Differentiate", "Deriv(g(x, y), x)", ""},
      {"Differentiate", "Add(x, 1)", ""},
  });
}

// Numeric entries are worked out at once, while symbols stay as expressions. The top left entry of
// the product is 1 * 5 + 2 * 7 = 19, and the 3 by 3 determinant is 1 * 2 - 2 * (-2) + 3 * (-3) =
// -3. Operands of different shapes, 1 by 2 and 2 by 1, give no result.
TEST(LibraryEngines, MatrixAddsMultipliesAndExpandsDeterminants) {
  Check({
      {"Matrix", "Add([[1, 2], [3, 4]], [[5, 6], [7, 8]])", "[[6, 8], [10, 12]]"},
      {"Matrix", "Sub([[5, 6], [7, 8]], [[1, 2], [3, 4]])", "[[4, 4], [4, 4]]"},
      {"Matrix", "Mult([[1, 2], [3, 4]], [[5, 6], [7, 8]])", "[[19, 22], [43, 50]]"},
      {"Matrix", "Mult(2, [[1, 2], [3, 4]])", "[[2, 4], [6, 8]]"},
      {"Matrix", "Det([[1, 2], [3, 4]])", "Minus(2)"},
      {"Matrix", "Det([[1, 2, 3], [4, 5, 6], [7, 8, 10]])", "Minus(3)"},
      {"Matrix", "Det([[a, b], [c, d]])", "Sub(Mult(a, d), Mult(b, c))"},
      {"Matrix", "Transpose([[1, 2], [3, 4]])", "[[1, 3], [2, 4]]"},
      {"Matrix", "Add([[1, 2]], [[1], [2]])", ""},
      {"Matrix", "Add(x, y)", ""},
  });
}

// With answers a condition that does not hold by giving no result, not False: LessThan(1, 2) comes
// back as itself and LessThan(2, 1) yields nothing. Auto removes doubled signs and parentheses but
// leaves Add(x, 0) alone, which Simplify would reduce.
TEST(LibraryEngines, TheEnginesWithFixedMeanings) {
  Check({
      {"With", "LessThan(1, 2)", "LessThan(1, 2)"},
      {"With", "LessThan(2, 1)", ""},
      {"With", "Constant(y, x)", "True"},
      {"With", "Constant(x, x)", ""},
      {"With", "Constant(f(x), x)", ""},
      // The rules mark ?f(?a, ?b) a variable in the library document too.
      {"With", "Constant(g(x, y), x)", ""},
      {"With", "Constant(Mult(x, y), x)", ""},
      {"Construction", "Deriv(f)", "Deriv(f, x)"},
      {"Auto", "Minus(Minus(x))", "x"},
      {"Auto", "Parenth(Parenth(Add(x, 1)))", "Parenth(Add(x, 1))"},
      {"Auto", "Add(x, 0)", ""},
  });
}

// DefBox is the empty place still to be filled. The minus key depends on it: after x it makes a
// difference, but on an empty place it makes a sign. Backspace undoes a node only if its last
// operand is DefBox, so Add(DefBox, x) stays.
TEST(LibraryEngines, TheOperatorKeysEnginesPutTheNodeBesideAPlaceholderAndBackspaceTakesItAway) {
  Check({
      {"TypePlus", "x", "Add(x, DefBox)"},
      {"TypePlus", "Mult(2, x)", "Add(Mult(2, x), DefBox)"},
      {"TypeMinus", "x", "Sub(x, DefBox)"},
      {"TypeMinus", "DefBox", "Minus(DefBox)"},
      {"TypeTimes", "Add(1, 2)", "Mult(Add(1, 2), DefBox)"},
      {"TypeOver", "x", "Div(x, DefBox)"},
      {"TypePower", "x", "Power(x, DefBox)"},
      {"TypeFactorial", "n", "Factorial(n)"},
      {"TypeGroup", "DefBox", "Parenth(DefBox)"},
      {"TypeGroup", "x", "Mult(x, Parenth(DefBox))"},
      {"TypeEquals", "y", "Equal(y, DefBox)"},
      {"TypeLess", "y", "LessThan(y, DefBox)"},
      {"TypeGreater", "y", "GreaterThan(y, DefBox)"},
      {"TypeBackspace", "Add(x, DefBox)", "x"},
      {"TypeBackspace", "Power(Add(x, 1), DefBox)", "Add(x, 1)"},
      {"TypeBackspace", "Minus(DefBox)", "DefBox"},
      {"TypeBackspace", "Add(x, 1)", ""},
      {"TypeBackspace", "Add(DefBox, x)", ""},
  });
}

// ---- Derivatives of random polynomials against finite differences

uint32_t Next(uint32_t& seed) {
  // A linear congruential generator that relies on unsigned wraparound, so a given seed yields the
  // same sequence on every platform. The low 8 bits are dropped because they repeat with short
  // periods. From seed 7 the first value is 4006077.
  seed = seed * 1664525u + 1013904223u;
  return seed >> 8;
}

// Sum over i of c[i] x^i as text, the terms in a random grouping.
std::string PolynomialText(const std::vector<int>& c) {
  std::string text;
  for (std::size_t i = 0; i < c.size(); ++i) {
    const std::string power = i == 0 ? "1" : i == 1 ? "x" : "Power(x, " + std::to_string(i) + ")";
    const std::string term = "Mult(" + std::to_string(c[i]) + ", " + power + ")";
    // Each new term wraps the text so far, so sums nest to the left: {4, 5, 6} gives
    // Add(Add(Mult(4, 1), Mult(5, x)), Mult(6, Power(x, 2))).
    text = text.empty() ? term : "Add(" + text + ", " + term + ")";
  }
  return text;
}

double Polynomial(const std::vector<int>& c, double x) {
  double value = 0;
  // Horner's scheme from the highest coefficient down: {4, 5, 6} at x = 2 goes 6, 17, 38. The
  // index is tested before it is decremented, so the unsigned counter ends the loop at 0 without
  // wrapping first.
  for (std::size_t i = c.size(); i-- > 0;) value = value * x + c[i];
  return value;
}

// The value of a number as the run prints it: 12.5:3, Minus(4:3),
// SciNum(1.5:3, 11).
double NumberValue(const std::string& text) {
  // Peels off the outer node and calls itself on what is inside, so a signed mantissa or exponent
  // works too. SciNum(1.5:3, 11) becomes 1.5 * 10^11. A number without a colon is taken whole, and
  // text that does not start with a number makes stod throw.
  std::smatch m;
  if (std::regex_match(text, m, std::regex(R"(Minus\((.*)\))"))) return -NumberValue(m[1]);
  if (std::regex_match(text, m, std::regex(R"(SciNum\((.*), (.*)\))")))
    return NumberValue(m[1]) * std::pow(10.0, NumberValue(m[2]));
  return std::stod(text.substr(0, text.find(':')));
}

TEST(LibraryEngines, DerivativesOfRandomPolynomialsMatchFiniteDifferences) {
  uint32_t seed = 7;
  for (int round = 0; round < 6; ++round) {
    // Two to five coefficients, so degrees 1 to 4. Each coefficient lies in 1 to 9, which means no
    // term vanishes and the degree is the one intended.
    std::vector<int> c(2 + Next(seed) % 4);
    for (int& coefficient : c) coefficient = 1 + static_cast<int>(Next(seed) % 9);
    const std::string poly = PolynomialText(c);
    const TRun derived = RunEngine("Differentiate", "Deriv(" + poly + ", x)");
    ASSERT_EQ(derived.Status, 0) << poly << derived.Err;
    const std::string derivative = derived.Out.substr(0, derived.Out.size() - 1);
    const TRun simplified = RunEngine("Simplify", derivative);
    // Status 1 from Simplify only means that there was nothing to simplify, so the derivative is
    // used as it stands. The substr calls cut the newline that ends the output.
    const std::string simple =
        simplified.Status == 0 ? simplified.Out.substr(0, simplified.Out.size() - 1) : derivative;
    for (double x : {-1.5, 0.5, 2.0}) {
      const double h = 1e-4;
      // The central difference has an error of order h squared, about 1e-8 times the third
      // derivative, well inside the tolerance below.
      const double expected = (Polynomial(c, x + h) - Polynomial(c, x - h)) / (2 * h);
      // The word boundaries keep the pattern to x standing alone, not an x inside a longer name. A
      // negative point is written as a Minus node: -1.5 becomes Minus(1.500000).
      const std::string at = std::regex_replace(simple, std::regex(R"(\bx\b)"),
                                                x < 0 ? "Minus(" + std::to_string(-x) + ")" : std::to_string(x));
      // A derivative that is a number already has nothing to evaluate.
      const TRun value = RunEngine("Evaluate", at);
      ASSERT_NE(value.Status, 2) << at << value.Err;
      const std::string number = value.Status == 0 ? value.Out.substr(0, value.Out.size() - 1) : at;
      // The tolerance grows with the value: an expected 99 allows a difference of 0.01.
      EXPECT_NEAR(NumberValue(number), expected, 1e-4 * (1 + std::abs(expected)))
          << poly << "\n  derivative " << simple << "\n  at x = " << x;
    }
  }
}

}  // namespace
}  // namespace tavlin
