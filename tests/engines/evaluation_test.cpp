// Engine calls of the built-in evaluating engines from right sides. Real
// results show the evaluator's three decimals (":3").
#include "engines/engine_fixtures.h"
#include "engines/math_engine.h"

namespace tavlin {
namespace {

using test::TTexts;

class EvaluationTest : public test::TEngineTest {};

TEST_F(EvaluationTest, EvaluatingEnginesKeepWhatTheyComputeAndDropWhatTheyCannot) {
  struct TCase {
    const char* Rules;
    const char* Expr;
    TTexts Results;
  };
  // An empty Results means that nothing came back. 1 + 1.5 is 2.5, not a whole number, so Int_Eval
  // cannot compute it: EngineCall drops the result, while EngCallDef hands back its argument as
  // Add(1, 1.5). Real_Eval computes 2.5:3 but can do nothing with y.
  const TCase cases[] = {
      {"Assert(g(?x), EngineCall(Int_Eval, Add(?x, 1.5)))", "g(1)", {}},
      {"Assert(g(?x), EngCallDef(Int_Eval, Add(?x, 1.5)))", "g(1)", {"Add(1, 1.5)"}},
      {"Assert(g(?x), EngineCall(Int_Eval, Add(?x, 2)))", "g(1)", {"3"}},
      {"Assert(g(?x), EngineCall(Real_Eval, Parenth(Add(?x, 1.5))))", "g(1)", {"2.5:3"}},
      {"Assert(g(?x), EngineCall(Real_Eval, Add(?x, 1)))", "g(y)", {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Rules);
    // Engines are freed and R is emptied for each case, or rules of earlier cases would also match
    // g(1).
    Engines.FreeAll();
    Set("R").Clear();
    Add("R", {c.Rules});
    Engine("E", TMathEngine::MultipleResults, {"R"});
    EXPECT_EQ(Call("E", c.Expr), c.Results);
  }
  EXPECT_TRUE(Messages.Messages().empty());
}

TEST_F(EvaluationTest, AnEvaluationErrorAbortsTheRunAndLeavesTheExpression) {
  Add("R", {"Assert(g(?x), EngCallDef(Real_Eval, Div(1, ?x)))"});
  Engine("E", TMathEngine::SingleResult, {"R"});
  // EngCallDef does not hand back Div(1, 0) here: an evaluation error ends the whole run, unlike
  // an argument that merely cannot be computed.
  EXPECT_EQ(Apply("E", "g(0)"), "unchanged");
  const TMessage& box = Messages.Only();
  EXPECT_EQ(box.Text, "Evaluator error: Divide by zero");
  EXPECT_EQ(box.HelpContext, 6000);
  EXPECT_EQ(box.Buttons, TMsgButtons(TMsgButton::OK) | TMsgButton::Help);
  EXPECT_EQ(Engines.Abort, 1);
}

TEST_F(EvaluationTest, ACompleteRebuildComputesInnerNodesFirst) {
  Add("Arith", {"Assert(Mult(?Num1, ?Num2), EngineCall(Real_Eval, Mult(?Num1, ?Num2)))",
                "Assert(Add(?Num1, ?Num2), EngineCall(Real_Eval, Add(?Num1, ?Num2)))"});
  Engine("Arith", TMathEngine::CompleteRebuild, {"Arith"});
  // The inner product becomes 6:3 first, so that ?Num1 and ?Num2 then match 6:3 and 4. With x as
  // second operand only the product is replaced.
  EXPECT_EQ(Call("Arith", "Add(Mult(2, 3), 4)"), TTexts{"10:3"});
  EXPECT_EQ(Apply("Arith", "Add(Mult(2, 3), x)"), "Add(6:3, x)");
  EXPECT_EQ(Call("Arith", "Add(x, 4)"), TTexts{});
}

}  // namespace
}  // namespace tavlin
