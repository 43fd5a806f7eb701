/*
 * Checks how a pattern is matched against an expression and which bindings result. A table of
 * pairs covers variables, numbers, matrices and functions; further tests look at the binding lists
 * themselves and at very deep trees. One TComparison may serve several matches if Reset is called
 * in between. Its bindings point into the compared trees, so the trees have to outlive it.
 */
#include "engines/comparison.h"

#include "engines/engine_fixtures.h"

namespace tavlin {
namespace {

class MatchingTest : public test::TEngineTest {
protected:
  // Takes the expression first, as Match does, though the table below lists the pattern first. The
  // comparison is declared last and so is destroyed before the trees its bindings point to.
  bool Matches(std::string_view expr, std::string_view pattern) {
    TNodePtr e = ParseExpr(expr);
    TNodePtr p = ParseExpr(pattern);
    TComparison compare;
    return compare.Match(e.get(), p.get());
  }
};

TEST_F(MatchingTest, PatternsAgainstExpressions) {
  struct TCase {
    const char* Pattern;
    const char* Expr;
    bool Matches;
  };
  // A repeated variable must meet equal parts: Add(?x, ?x) accepts Add(a, a) but not Add(a, b).
  // ?Num1 takes numbers only, SciNum included, and ?Matrix1 matrices only. A variable may also
  // stand in the expression, as ?y does against f(a).
  const TCase cases[] = {
      {"Add(?x, ?x)", "Add(a, a)", true},
      {"Add(?x, ?x)", "Add(a, b)", false},
      {"Add(?x, ?x)", "Add(f(a, 2), f(a, 2))", true},
      {"?Num1", "3", true},
      {"?Num1", "SciNum(1, 5)", true},
      {"?Num1", "a", false},
      {"Add(?Num1, ?Num1)", "Add(2, 2)", true},
      {"Add(?Num1, ?Num1)", "Add(2, 3)", false},
      {"?Matrix1", "[[1, 2]]", true},
      {"?Matrix1", "a", false},
      {"?Matrix1", "3", false},
      {"2", "2", true},
      {"2", "2.0", true},
      {"2", "3", false},
      {"?f(?y)", "sin(a)", true},
      {"?f(?y)", "a", false},
      {"Add(?f(?y), ?f(?z))", "Add(sin(a), sin(b))", true},
      {"Add(?f(?y), ?f(?z))", "Add(sin(a), cos(a))", false},
      {"f(x, y)", "f(x)", false},
      {"f(x)", "f(x, y)", false},
      {"f(x)", "g(x)", false},
      {"f{1}(x)", "f(x)", true},
      {"x{1}", "x", false},
      {"f(a)", "?y", true},
      {"[[?a, 2]]", "[[1, 2]]", true},
      {"[[?a, 2]]", "[[1, 3]]", false},
      {"[[?a, ?a]]", "[[1, 2]]", false},
      {"[[1, 2]]", "[[1, 2], [3, 4]]", false},
      {"x", "[[1]]", false},
  };
  for (const TCase& c : cases) EXPECT_EQ(Matches(c.Expr, c.Pattern), c.Matches) << c.Pattern << " against " << c.Expr;
}

// Against a number the value decides; against anything else a marked
// number is a variable like any other.
TEST_F(MatchingTest, APatternNumberMatchesNumbersByValueWhateverItsVariableMark) {
  TNodePtr pattern = ParseExpr("2");
  // The mark is set by hand on a parsed 2. It still refuses 3, yet now accepts a.
  pattern->IsVariable = 1;
  for (auto [expr, matches] : {std::pair{"2", true}, std::pair{"3", false}, std::pair{"a", true}}) {
    TNodePtr e = ParseExpr(expr);
    TComparison compare;
    EXPECT_EQ(compare.Match(e.get(), pattern.get()), matches) << expr;
  }
}

TEST_F(MatchingTest, BindingsReferToTheExpressionAndTheVariableMeetsItsSecondOccurrence) {
  TNodePtr expr = ParseExpr("Add(sin(a), sin(b))");
  TNodePtr pattern = ParseExpr("Add(?f(?y), ?f(?z))");
  TComparison compare;
  ASSERT_TRUE(compare.Match(expr.get(), pattern.get()));
  // ?f, ?y and ?z make three bindings. The second ?f adds none; it is compared with the sin
  // already bound.
  ASSERT_EQ(compare.Bindings->GetCount(), 3);
  const TLookup* f = compare.Bindings->FindBinding(*pattern->GetParam(1));
  EXPECT_EQ(f->Binding, expr->GetParam(1));
  EXPECT_EQ(PrintExpr(*compare.Bindings->Substitute(*pattern->GetParam(2)->GetParam(1))), "b");
  compare.Reset();
  EXPECT_FALSE(compare.Bindings);
  EXPECT_FALSE(compare.ReverseBindings);

  // A variable in the expression is bound the other way round.
  TNodePtr open = ParseExpr("f(?u)");
  TNodePtr concrete = ParseExpr("f(g(1))");
  ASSERT_TRUE(compare.Match(open.get(), concrete.get()));
  // ?u belongs to the expression, so it goes into ReverseBindings, bound to the pattern's node
  // g(1), and Bindings is not even created.
  EXPECT_FALSE(compare.Bindings);
  ASSERT_TRUE(compare.ReverseBindings);
  EXPECT_EQ(compare.ReverseBindings->FindBinding(*open->GetParam(1))->Binding, concrete->GetParam(1));
}

TEST_F(MatchingTest, ExpressionsFarDeeperThanADocumentHoldsMatchWithoutRecursion) {
  // At 200000 levels a matcher with one call per level would be likely to exhaust the stack.
  constexpr int depth = 200000;
  auto chain = [](bool variableLeaf) {
    TNodePtr node = ParseExpr(variableLeaf ? "?x" : "x");
    // Built from the leaf outwards, each round wrapping the tree so far in one more f.
    for (int i = 0; i < depth; ++i) {
      TNodePtr outer = TMathOnlyObj::Create(NameList->GetID("f"));
      outer->AddParam(std::move(node));
      node = std::move(outer);
    }
    return node;
  };
  TNodePtr expr = chain(false);
  TNodePtr pattern = chain(true);
  TComparison compare;
  EXPECT_TRUE(compare.Match(expr.get(), pattern.get()));
  compare.Reset();
  // One level is taken off the expression, so the difference shows only at the very bottom, where
  // x meets f(?x).
  EXPECT_FALSE(compare.Match(expr->GetParam(1), pattern.get()));
}

}  // namespace
}  // namespace tavlin
