// The one depth budget of expressions: at MaxExprDepth levels everything
// works (parsing, converting, storing and reading back, editing), one level
// more is refused everywhere with the same words, and no depth of a tree
// overflows the stack.
#include "math/expr_depth.h"

#include <functional>
#include <string>

#include "harness/seams.h"
#include "math/expr_text.h"
#include "math_fixtures.h"

namespace tavlin {
namespace {

using namespace test;

class DepthBudgetTest : public TMathTest {
public:
  using TMathTest::Reader;
  // f(f(...f(x)...)), depth levels deep, built without recursion.
  static TNodePtr NodeChain(int depth) {
    const TNodePtr level = ParseExpr("f(x)");
    TNodePtr tree = ParseExpr("x");
    for (int i = 1; i < depth; ++i) {
      TNodePtr node = TMathOnlyObj::Duplicate(*level);
      node->Left = std::move(tree);
      tree = std::move(node);
    }
    return tree;
  }
  // -(-(...-(x)...)) as the editor builds it, depth levels deep.
  std::unique_ptr<TMathObj> Equation(int depth) const {
    auto equation = Var("x");
    for (int i = 1; i < depth; ++i) equation = Negation(std::move(equation));
    return equation;
  }
  static TMathObj* DeepestSlot(TMathObj& equation) {
    TMathObj* at = &equation;
    while (TMathObj* slot = at->GetParamSlot(1)) at = slot;
    return at;
  }
  // The text of depth levels: parameters, or matrices nested as deep as
  // they go (each takes two levels) under at most one parameter.
  static std::string Text(int depth, bool matrices) {
    const int pairs = matrices ? (depth - 1) / 2 : 0;
    const int params = depth - 1 - 2 * pairs;
    std::string text;
    for (int i = 0; i < params; ++i) text += "f(";
    for (int i = 0; i < pairs; ++i) text += "[[";
    text += "x";
    for (int i = 0; i < pairs; ++i) text += "]]";
    for (int i = 0; i < params; ++i) text += ")";
    return text;
  }
};

// What each step does at a depth; it fails the test itself when it does
// not work at the budget, and lets the refusal out beyond it.
struct TStep {
  const char* What;
  std::function<void(DepthBudgetTest&, int)> Run;
};

TEST_F(DepthBudgetTest, AtTheBudgetEverythingWorksAndOneLevelMoreIsRefusedEverywhere) {
  auto parse = [](bool matrices) {
    return [matrices](DepthBudgetTest&, int depth) {
      const std::string text = Text(depth, matrices);
      TNodePtr tree = ParseExpr(text);
      EXPECT_EQ(tree->Depth(), depth);
      EXPECT_EQ(PrintExpr(*tree), text);
    };
  };
  const TStep steps[] = {
      {"parse parameters", parse(false)},
      {"parse matrices", parse(true)},
      {"convert to a display",
       [](DepthBudgetTest&, int depth) {
         std::unique_ptr<TMathObj> display = NodeChain(depth)->ToMathObj(true);
         EXPECT_EQ(display->Depth(), depth);
       }},
      {"store a node tree and read it back",
       [](DepthBudgetTest& test, int depth) {
         TNodePtr tree = NodeChain(depth);
         const TBytes bytes = Written([&](TObjectStream& s) { s.Put(tree.get()); });
         auto stream = test.Reader(bytes);
         stream->Context.FileObjList = &*MathObjList;
         EXPECT_TRUE(stream->GetRequired<TMathOnlyObj>()->IsEqual(*tree));
       }},
      {"store an equation and read it back",
       [](DepthBudgetTest& test, int depth) {
         std::unique_ptr<TMathObj> equation = test.Equation(depth);
         const TBytes bytes = Written([&](TObjectStream& s) { s.Put(equation.get()); });
         EXPECT_TRUE(test.Reader(bytes)->GetRequired<TMathObj>()->IsEqualExpr(*equation));
       }},
  };
  for (const TStep& step : steps) {
    SCOPED_TRACE(step.What);
    EXPECT_NO_THROW(step.Run(*this, MaxExprDepth));
    try {
      step.Run(*this, MaxExprDepth + 1);
      ADD_FAILURE() << "one level beyond the budget went through";
    } catch (const Exception& e) {
      EXPECT_NE(std::string(e.what()).find("nested more than 996 levels deep"), std::string::npos) << e.what();
    }
  }
}

TEST_F(DepthBudgetTest, AnEditBeyondTheBudgetBeepsAndChangesNothing) {
  TCountedBeeps beeps;
  // One level below the budget; a one-level object at the bottom fills it.
  std::unique_ptr<TMathObj> equation = Equation(MaxExprDepth - 1);
  EXPECT_TRUE(equation->ReplaceTarget(DeepestSlot(*equation), Negation(Var("y"))));
  EXPECT_EQ(equation->Depth(), MaxExprDepth);
  EXPECT_EQ(beeps.Count(), 0);

  const TBytes before = Written([&](TObjectStream& s) { s.Put(equation.get()); });
  TMathObj* bottom = DeepestSlot(*equation);
  EXPECT_FALSE(equation->ReplaceTarget(bottom, Negation(Var("z"))));
  EXPECT_EQ(beeps.Count(), 1);
  EXPECT_EQ(Written([&](TObjectStream& s) { s.Put(equation.get()); }), before);

  // Typing replaces a leaf by a leaf, which the budget always allows.
  bottom->Select();
  EXPECT_TRUE(equation->TypeAt(bottom, 'q', *Sheet));
  EXPECT_EQ(beeps.Count(), 1);
}

TEST_F(DepthBudgetTest, ASelectionInsideAMatrixIsMeasuredFromTheEquation) {
  TCountedBeeps beeps;
  // The matrix's element ends at the budget: two levels below its holder.
  std::unique_ptr<TMathObj> equation = Equation(MaxExprDepth - 2);
  ASSERT_TRUE(equation->ReplaceTarget(DeepestSlot(*equation), ParseExpr("[[x]]")->ToMathObj(false)));
  ASSERT_EQ(equation->Depth(), MaxExprDepth);
  TMathObj* element = nullptr;
  dynamic_cast<TMatrixPart*>(DeepestSlot(*equation)->GetMatrix())->ForEachElement([&](TMathObj& e) { element = &e; });
  element->Select();
  equation->ReplaceSelection(Negation(Var("z")));
  EXPECT_EQ(beeps.Count(), 1);
  EXPECT_EQ(equation->Depth(), MaxExprDepth);
  EXPECT_EQ(element->Name, "x");
  equation->ReplaceSelection(Var("z"));
  EXPECT_EQ(element->Name, "z");
  EXPECT_EQ(beeps.Count(), 1);
}

TEST_F(DepthBudgetTest, StoringAVeryDeepTreeIsRefusedWithoutRecursingIntoIt) {
  // Engines and the evaluator build trees of any depth; storing one (a
  // result kept as a rule) must neither overflow the stack nor write what
  // cannot be read.
  TNodePtr tree = NodeChain(200000);
  try {
    Written([&](TObjectStream& s) { s.Put(tree.get()); });
    ADD_FAILURE() << "stored";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "TMathOnlyObj.Store - The expression is nested more than 996 levels deep");
  }
  EXPECT_THROW(tree->ToMathObj(false), Exception);
}

}  // namespace
}  // namespace tavlin
