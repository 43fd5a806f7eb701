// Which rules a step tries, and calls that take their argument apart: the
// results are those of trying every rule on an intact argument, which is
// what a run with details on still does.
#include "engines/compare_rule.h"

#include <algorithm>
#include <string>

#include "engines/details.h"
#include "engines/engine_fixtures.h"
#include "engines/math_engine.h"

namespace tavlin {
namespace {

using test::TTexts;

class RuleChoiceTest : public test::TEngineTest {
protected:
  // Each case's engines run once with details off and once with them on.
  TTexts CallBothWays(std::string_view engine, std::string_view text) {
    const TTexts quick = Call(engine, text);
    DetailRecorder->SetEnabled(true);
    DetailRecorder->SetSink([](std::unique_ptr<TDetails>) {});
    const TTexts everyRule = Call(engine, text);
    DetailRecorder->SetEnabled(false);
    EXPECT_EQ(quick, everyRule) << "details off and on";
    return quick;
  }
};

// False only where the match fails at the head or at its first parameter.
TEST_F(RuleChoiceTest, ARuleIsPassedOverOnlyWhenItsHeadOrFirstParameterCannotMatch) {
  struct TCase {
    const char* Rule;
    const char* Expr;
    bool MayFire;
  };
  const TCase cases[] = {
      {"Assert(f(a), b)", "f(a)", true},
      {"Assert(f(a), b)", "g(a)", false},
      {"Assert(f(a), b)", "f(c)", false},
      {"Assert(f(a), b)", "f(a, c)", false},
      {"Assert(f(a, c), b)", "f(a, d)", true},
      {"Assert(f(?x), b)", "f(c)", true},
      {"Assert(f(s(?n)), b)", "f(0)", false},
      {"Assert(f(?Num1), b)", "f(3)", true},
      {"Assert(?g(a), b)", "h(c)", true},
      {"Assert(f(a), b)", "?y", true},
      {"Assert(f(a), b)", "f(?y)", true},
      {"Assert(2, b)", "3", true},
      {"Assert(2, b)", "x", false},
      {"Assert(x, 1)", "x", true},
      {"Assert(x, 1)", "x(a)", true},
      {"ClearAssert(f(a), b)", "f(a)", true},
      {"Assert(With(f(a), c), b)", "f(a)", true},
      {"Assert(With(f(a), c), b)", "g(a)", false},
      {"Else(Assert(f(a), b), Assert(g(a), b))", "g(a)", true},
      {"Else(Assert(f(a), b), Assert(g(a), b))", "h(a)", false},
      {"f(a)", "f(a)", false},
  };
  for (const TCase& c : cases) {
    TNodePtr rule = ParseExpr(c.Rule);
    TNodePtr expr = ParseExpr(c.Expr);
    EXPECT_EQ(TCompareRule::MayFire(*expr, *rule), c.MayFire) << c.Rule << " on " << c.Expr;
  }
}

// The argument of an engine call ends with it: the last rule that may fire
// takes the parts it binds, the others copy them, and a variable used twice
// is copied for each use.
TEST_F(RuleChoiceTest, CallsGiveTheSameResultsWhenTheirArgumentIsTakenApart) {
  struct TCase {
    const char* Rules;
    const char* Expr;
    TTexts Results;
  };
  const TCase cases[] = {
      {"Assert(d(?x), pair(?x, ?x))", "go(f(a, b))", {"pair(f(a, b), f(a, b))"}},
      {"Assert(d(?x), q(?x))|Assert(d(?y), r(?y))", "go(f(a))", {"q(f(a))", "r(f(a))"}},
      {"Assert(d(?x), q(?x))|Assert(e(?y), r(?y))", "go(f(a))", {"q(f(a))"}},
      {"Assert(d(f(?x)), q(?x, ?x))|Assert(d(?y), r(?y))", "go(f(a))", {"q(a, a)", "r(f(a))"}},
      {"Assert(d(?x), Else(EngineCall(Nowhere, ?x), q(?x)))", "go(f(a))", {"q(f(a))"}},
      {"Assert(d(?x), [[?x]])", "go(f(a))", {"[[f(a)]]"}},
      {"Assert(d(?f(?y)), g(?f(?y)))", "go(h(a))", {"g(h(a))"}},
      {"Assert(d(pair(?x, ?x)), q(?x))", "go(pair(f(a), f(a)))", {"q(f(a))"}},
      {"Assert(d(pair(?x, ?x)), q(?x))", "go(pair(f(a), f(b)))", {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Rules);
    Engines.FreeAll();
    Set("Called").Clear();
    Set("Outer").Clear();
    std::string rules = c.Rules;
    for (std::size_t start = 0; start <= rules.size();) {
      const std::size_t bar = std::min(rules.find('|', start), rules.size());
      Add("Called", {std::string_view(rules).substr(start, bar - start)});
      start = bar + 1;
    }
    Add("Outer", {"Assert(go(?x), EngineCall(Inner, d(?x)))"});
    Engine("Inner", TEngineKind::MultipleResults, {"Called"});
    Engine("Outer", TEngineKind::MultipleResults, {"Outer"});
    EXPECT_EQ(CallBothWays("Outer", c.Expr), c.Results);
  }
}

// Fibonacci on Peano numbers: every addition step takes the number it adds
// to, deep inside nested calls.
TEST_F(RuleChoiceTest, NestedCallsThatTakeTheirArgumentsReachTheNormalForm) {
  Add("FibRules",
      {"Assert(fib(0), 0)", "Assert(fib(s(0)), s(0))",
       "Assert(fib(s(s(?n))), EngineCall(Plus, plus(EngineCall(Fib, fib(s(?n))), EngineCall(Fib, fib(?n)))))"});
  Add("PlusRules", {"Assert(plus(?x, 0), ?x)", "Assert(plus(?x, s(?y)), s(EngineCall(Plus, plus(?x, ?y))))"});
  Engine("Fib", TEngineKind::SingleResult, {"FibRules"});
  Engine("Plus", TEngineKind::SingleResult, {"PlusRules"});
  std::string eight = "0";
  for (int i = 0; i < 8; ++i) eight = "s(" + eight + ")";
  EXPECT_EQ(CallBothWays("Fib", "fib(s(s(s(s(s(s(0)))))))"), TTexts({eight}));
}

// An argument kept as the default of "EngCallDef" when the call gives
// nothing stays whole.
TEST_F(RuleChoiceTest, AnArgumentKeptAsTheDefaultIsNotTakenApart) {
  Add("Called", {"Assert(d(?x), EngineCall(Nowhere, ?x))"});
  Add("Outer", {"Assert(go(?x), EngCallDef(Inner, d(?x)))"});
  Engine("Inner", TEngineKind::MultipleResults, {"Called"});
  Engine("Outer", TEngineKind::MultipleResults, {"Outer"});
  EXPECT_EQ(CallBothWays("Outer", "go(f(a))"), TTexts({"d(f(a))"}));
}

// A rebuild called from a right side works on the argument itself: what
// it changed is the result, and an argument it left alone is still whole
// as the default of "EngCallDef".
TEST_F(RuleChoiceTest, ARebuildWorksOnTheArgumentOfItsCall) {
  struct TCase {
    const char* Rule;
    const char* Expr;
    TTexts Results;
  };
  const TCase cases[] = {
      {"Assert(go(?x), EngCallDef(Simp, ?x))", "go(f(Mult(1, a), Mult(1, b)))", {"f(a, b)"}},
      {"Assert(go(?x), EngCallDef(Simp, ?x))", "go(f(b))", {"f(b)"}},
      {"Assert(go(?x), EngineCall(Simp, ?x))", "go(f(b))", {}},
      {"Assert(go(?x), h(EngCallDef(Simp, ?x), ?x))", "go(Mult(1, a))", {"h(a, Mult(1, a))"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Rule);
    Engines.FreeAll();
    Set("Simp").Clear();
    Set("Outer").Clear();
    Add("Simp", {"Assert(Mult(1, ?u), ?u)"});
    Add("Outer", {c.Rule});
    Engine("Simp", TEngineKind::CompleteRebuild, {"Simp"});
    Engine("Outer", TEngineKind::MultipleResults, {"Outer"});
    EXPECT_EQ(CallBothWays("Outer", c.Expr), c.Results);
  }
}

}  // namespace
}  // namespace tavlin
