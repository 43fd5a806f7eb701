// Engine calls of the built-in evaluating engines from right sides. Real
// results show the evaluator's three decimals (":3").
#include "engines/engine_fixtures.h"
#include "engines/math_engine.h"

namespace tavlin {
namespace {

using test::TTexts;

class EvaluationTest : public test::TEngineTest {};

// EngineCall and EngCallDef differ only when the evaluator cannot compute its argument: the first
// then gives no result, the second gives the argument back with the rule's variables filled in.
TEST_F(EvaluationTest, EvaluatingEnginesKeepWhatTheyComputeAndDropWhatTheyCannot) {
  struct TCase {
    const char* Rules;
    const char* Expr;
    TTexts Results;
  };
  // Int_Eval does not compute with 1.5, so g(1) yields nothing in the first case and Add(1, 1.5)
  // in the second; in the last, y has no value for Real_Eval.
  const TCase cases[] = {
      {"Assert(g(?x), EngineCall(Int_Eval, Add(?x, 1.5)))", "g(1)", {}},
      {"Assert(g(?x), EngCallDef(Int_Eval, Add(?x, 1.5)))", "g(1)", {"Add(1, 1.5)"}},
      {"Assert(g(?x), EngineCall(Int_Eval, Add(?x, 2)))", "g(1)", {"3"}},
      {"Assert(g(?x), EngineCall(Real_Eval, Parenth(Add(?x, 1.5))))", "g(1)", {"2.5:3"}},
      {"Assert(g(?x), EngineCall(Real_Eval, Add(?x, 1)))", "g(y)", {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Rules);
    // Each case reuses the names R and E, and a rule left from the case before would add its own
    // result to a MultipleResults engine.
    Engines.FreeAll();
    Set("R").Clear();
    Add("R", {c.Rules});
    Engine("E", TEngineKind::MultipleResults, {"R"});
    EXPECT_EQ(Call("E", c.Expr), c.Results);
  }
  EXPECT_TRUE(Messages.Messages().empty());
}

TEST_F(EvaluationTest, AnEvaluationErrorAbortsTheRunAndLeavesTheExpression) {
  Add("R", {"Assert(g(?x), EngCallDef(Real_Eval, Div(1, ?x)))"});
  Engine("E", TEngineKind::SingleResult, {"R"});
  // Unlike an argument that cannot be computed, a division by zero does not fall back to Div(1,
  // 0): the whole run is given up.
  EXPECT_EQ(Apply("E", "g(0)"), "unchanged");
  const TMessage& box = Messages.Only();
  EXPECT_EQ(box.Text, "Evaluator error: Divide by zero");
  EXPECT_EQ(box.HelpContext, 6000);
  EXPECT_EQ(box.Buttons, TMsgButtons(TMsgButton::OK) | TMsgButton::Help);
  EXPECT_EQ(Engines.Abort, 1);
}

// The step in which the evaluator fails still tries its remaining rules,
// whose errors show too; the run stops before its next queue step.
TEST_F(EvaluationTest, TheStepOfAnEvaluationErrorFinishesAndTheRunStopsAfterIt) {
  // On g(0) the first and third rules each divide by zero, which makes two boxes. The second puts
  // h(0) into the set Later, and its division would make a third box if the queue went on.
  Add("R", {"Assert(g(?x), EngCallDef(Real_Eval, Div(1, ?x)))", "Assert(g(?x), ToSet(h(?x), Later))",
            "Assert(g(?x), EngCallDef(Real_Eval, Div(2, ?x)))", "Assert(h(?x), EngCallDef(Real_Eval, Div(3, ?x)))"});
  Engine("E", TEngineKind::MultipleResults, {"R"});
  EXPECT_EQ(RunOn("E", "g(0)").End, TRunEnd::Error);
  ASSERT_EQ(Messages.Messages().size(), 2u);
  for (const TMessage& box : Messages.Messages()) EXPECT_EQ(box.Text, "Evaluator error: Divide by zero");
}

TEST_F(EvaluationTest, ACompleteRebuildComputesInnerNodesFirst) {
  // ?Num1 and ?Num2 match numbers only, so Add(Mult(2, 3), 4) is first left alone. Once Mult(2, 3)
  // has become 6 inside it, the Add is tried again and gives 10.
  Add("Arith", {"Assert(Mult(?Num1, ?Num2), EngineCall(Real_Eval, Mult(?Num1, ?Num2)))",
                "Assert(Add(?Num1, ?Num2), EngineCall(Real_Eval, Add(?Num1, ?Num2)))"});
  Engine("Arith", TEngineKind::CompleteRebuild, {"Arith"});
  EXPECT_EQ(Call("Arith", "Add(Mult(2, 3), 4)"), TTexts{"10:3"});
  EXPECT_EQ(Apply("Arith", "Add(Mult(2, 3), x)"), "Add(6:3, x)");
  EXPECT_EQ(Call("Arith", "Add(x, 4)"), TTexts{});
}

}  // namespace
}  // namespace tavlin
