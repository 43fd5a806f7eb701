// Running engines: kinds, the depth limits, complete rebuilds, cancelling,
// detail records and worked rule sets.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>

#include "engines/details.h"
#include "engines/engine_fixtures.h"
#include "engines/math_engine.h"
#include "engines/math_rebuild.h"
#include "math/math_obj.h"

namespace tavlin {
namespace {

using test::TTexts;

class EngineRunTest : public test::TEngineTest {
protected:
  // "f(f(...f(leaf)...))" with count f's.
  static std::string Nested(int count, std::string_view leaf) {
    std::string text;
    for (int i = 0; i < count; ++i) text += "f(";
    text += leaf;
    text.append(count, ')');
    return text;
  }
  // The first check is an ASSERT because the others index element 0. It returns from this helper
  // alone, so the calling test carries on after a failure.
  void ExpectOnlyMessage(const char* text, int32_t help) {
    ASSERT_EQ(Messages.Messages().size(), 1u);
    EXPECT_EQ(Messages.Messages()[0].Text, text);
    EXPECT_EQ(Messages.Messages()[0].HelpContext, help);
    EXPECT_EQ(Messages.Messages()[0].Buttons, TMsgButtons(TMsgButton::OK) | TMsgButton::Help);
  }
};

TEST_F(EngineRunTest, KindsDecideHowManyResultsAreKept) {
  // All three rules match x. A single-result engine ends up with the last match, r3, a
  // multiple-result engine keeps them in rule order, and Apply has room for one result and again
  // takes the last. An engine without rules and a name without an engine both give an empty set
  // rather than an error.
  Add("Three", {"Assert(x, r1)", "Assert(x, r2)", "Assert(x, r3)"});
  Engine("Single", TMathEngine::SingleResult, {"Three"});
  Engine("Multiple", TMathEngine::MultipleResults, {"Three"});
  Engine("Empty", TMathEngine::MultipleResults, {});
  EXPECT_EQ(Call("Single", "x"), TTexts{"r3"});
  EXPECT_EQ(Call("Multiple", "x"), (TTexts{"r1", "r2", "r3"}));
  EXPECT_EQ(Apply("Multiple", "x"), "r3");
  EXPECT_EQ(Call("Empty", "x"), TTexts{});
  EXPECT_EQ(Call("Nowhere", "x"), TTexts{});
  EXPECT_EQ(Apply("Single", "y"), "unchanged");
  EXPECT_FALSE(Engines.Running());
}

TEST_F(EngineRunTest, TheFiveHundredAndFirstNestedCallEndsTheRun) {
  // The right side calls the engine that is evaluating it, with the same argument, so nothing but
  // the depth limit can stop the run. CallDepth must be back at 0 afterwards, while Abort stays 1
  // to show how the run ended.
  Add("Loop", {"Assert(?x, EngineCall(Loop, ?x))"});
  Engine("Loop", TMathEngine::SingleResult, {"Loop"});
  EXPECT_EQ(Apply("Loop", "a"), "unchanged");
  ExpectOnlyMessage("Processing error - Infinite loop detected", 7120);
  EXPECT_EQ(Engines.Abort, 1);
  EXPECT_EQ(Engines.CallDepth, 0);
}

// The deepest run the limits allow: 500 nested rebuild frames, at the
// deepest of them 500 nested engine calls, each building four levels of
// its right side, which is all the build budget holds. It must fit the default stack, sanitizers included.
TEST_F(EngineRunTest, TheDeepestNestingTheLimitsAllowFitsTheStack) {
  // The clock steps by a whole yield interval, so the run yields often and the probe is taken at
  // many depths.
  test::TScriptedClock clock;
  clock.SetStep(YieldIntervalMs);
  test::TScriptedYield yield;
  // The measurement assumes a stack that grows towards lower addresses: the lowest frame address
  // seen by a probe marks the deepest point.
  const auto top = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
  uintptr_t lowest = top;
  auto probe = [&] { lowest = std::min(lowest, reinterpret_cast<uintptr_t>(__builtin_frame_address(0))); };
  yield.WhenRun(probe);
  // The limit's message is shown at the deepest point of the run.
  TMessageHandler scripted = SetMessageHandler(nullptr);
  // The wrapper takes its probe first and then passes the message to the scripted handler, so
  // ExpectOnlyMessage still finds it recorded. It captures locals by reference and must not
  // outlive this test.
  SetMessageHandler([&](const TMessage& message) {
    probe();
    return scripted(message);
  });

  // The four levels are g, h, k and EngineCall, so 500 nested calls use 2000 levels of the build
  // budget.
  Add("Loop", {"Assert(?x, g(h(k(EngineCall(Loop, ?x)))))"});
  Engine("Loop", TMathEngine::SingleResult, {"Loop"});
  // This rule matches x alone, so the looping calls start at the innermost node, when the rebuild
  // frames are all on the stack.
  Add("Leaf", {"Assert(x, EngineCall(Loop, x))"});
  Engine("Rebuild", TMathEngine::CompleteRebuild, {"Leaf"});
  // One f less than the limit leaves a frame for the leaf x itself: 499 f's and x make 500 frames.
  EXPECT_EQ(Apply("Rebuild", Nested(TMathEngList::MaxRebuildDepth - 1, "x")), "unchanged");
  ExpectOnlyMessage("Processing error - Infinite loop detected", 7120);
  EXPECT_EQ(Engines.RebuildDepth, 0);
  EXPECT_EQ(Engines.BuildDepth, 0);
  RecordProperty("StackBytes", std::to_string(top - lowest));
  // The bound is 6 MiB, which leaves a margin below the 8 MiB main-thread stack that is usual on
  // Linux.
  EXPECT_LT(top - lowest, 6u << 20);
  // Puts the scripted handler back before probe and scripted go out of scope. The checks above do
  // not leave the test on failure, so this line is still reached after one.
  SetMessageHandler(std::move(scripted));
}

TEST_F(EngineRunTest, RightSidesNestedBeyondTheBuildBudgetEndTheRun) {
  // One level more than in the test before: 500 calls would need 2500 levels, so the build budget
  // runs out before the call limit is met.
  Add("Loop", {"Assert(?x, g(h(k(m(EngineCall(Loop, ?x))))))"});
  Engine("Loop", TMathEngine::SingleResult, {"Loop"});
  TNodePtr expr = ParseExpr("a");
  // The steps of Apply are written out because the overflow leaves ApplyEngine as an exception
  // here, and the expression has to be examined after it. The depth counters must be unwound even
  // on that path.
  Engines.ResetRun();
  EXPECT_THROW(Engines.ApplyEngine(*expr, ID("Loop")), RebuildOverflow);
  EXPECT_EQ(Engines.Abort, 1);
  EXPECT_EQ(Engines.BuildDepth, 0);
  EXPECT_EQ(Engines.CallDepth, 0);
  EXPECT_EQ(PrintExpr(*expr), "a");
}

TEST_F(EngineRunTest, RebuildsNestDeeperThanTheLimitRetainTheExpression) {
  Add("Simplify", {"Assert(Add(?u, 0), ?u)"});
  Engine("Simplify", TMathEngine::CompleteRebuild, {"Simplify"});
  // The node that changes is not rebuilt inside, so only its depth counts.
  EXPECT_EQ(Apply("Simplify", Nested(TMathEngList::MaxRebuildDepth - 1, "Add(x, 0)")),
            Nested(TMathEngList::MaxRebuildDepth - 1, "x"));
  EXPECT_TRUE(Messages.Messages().empty());
  // With the full number of f's, x would need frame 501. The overflow is handled inside the run,
  // which shows its own message and gives up the whole rebuild.
  EXPECT_EQ(Apply("Simplify", Nested(TMathEngList::MaxRebuildDepth, "x")), "unchanged");
  ExpectOnlyMessage("Overflow occured during processing, original expression will be retained", 7100);
  EXPECT_EQ(Engines.RebuildDepth, 0);
}

TEST_F(EngineRunTest, RulesThatUndoEachOtherInARebuildEndWithAMessage) {
  // No rule matches f(a) itself, but its a becomes b, and f(b) is then rewritten to f(a), the form
  // it started from. The run must stop and leave the expression as it was.
  Add("Flip", {"Assert(f(b), f(a))", "Assert(a, b)"});
  Engine("Flip", TMathEngine::CompleteRebuild, {"Flip"});
  EXPECT_EQ(Apply("Flip", "f(a)"), "unchanged");
  ExpectOnlyMessage("Processing error - Infinite loop detected", 7120);
  EXPECT_EQ(Engines.Abort, 1);
}

TEST_F(EngineRunTest, CompleteRebuildsWorkTopDown) {
  // At a node, then inside it, and at the node again only when something
  // inside changed: a node rewritten into another rewritable form stays.
  Add("Simplify", {"Assert(Add(?u, 0), ?u)", "Assert(Add(0, ?u), ?u)", "Assert(Mult(1, ?u), ?u)",
                   "Assert(Mult(?u, 1), ?u)", "Assert(Mult(0, ?u), 0)"});
  Engine("Simplify", TMathEngine::CompleteRebuild, {"Simplify"});
  struct TCase {
    const char* Expr;
    const char* Result;
  };
  // In the first case the outer Add matches at once and its result, Mult(1, y), is not entered. In
  // the second the outer Add does not match, so the inner product becomes y. In the third the
  // inner Add turns into Mult(1, y) and stays so, although the outer node is tried again.
  const TCase cases[] = {
      {"Add(Mult(1, y), 0)", "Mult(1, y)"},
      {"Add(Mult(1, y), z)", "Add(y, z)"},
      {"Add(Add(Mult(1, y), 0), z)", "Add(Mult(1, y), z)"},
      {"Mult(Add(0, Mult(y, 1)), Add(z, 0))", "Mult(Mult(y, 1), z)"},
      {"[[Mult(1, y), Add(0, z)]]", "[[y, z]]"},
      {"Add(y, z)", "unchanged"},
  };
  for (const TCase& c : cases) EXPECT_EQ(Apply("Simplify", c.Expr), c.Result) << c.Expr;
}

TEST_F(EngineRunTest, DifferentiationBySymbolicRules) {
  // The x in the first rule is a literal and ?Num1 takes numbers, so Deriv(y) finds no rule and
  // stays unchanged.
  Add("Deriv", {"Assert(Deriv(x), 1)", "Assert(Deriv(?Num1), 0)", "Assert(Deriv(Add(?u, ?v)), Add(Deriv(?u), Deriv(?v)))",
                "Assert(Deriv(Mult(?u, ?v)), Add(Mult(Deriv(?u), ?v), Mult(?u, Deriv(?v))))",
                "Assert(Deriv(Power(?u, ?Num1)), Mult(Mult(?Num1, Power(?u, Sub(?Num1, 1))), Deriv(?u)))",
                "Assert(Mult(1, ?u), ?u)", "Assert(Mult(?u, 1), ?u)", "Assert(Add(?u, ?u), Mult(2, ?u))",
                "Assert(Mult(0, ?u), 0)", "Assert(Add(?u, 0), ?u)", "Assert(Add(0, ?u), ?u)"});
  Engine("Diff", TMathEngine::CompleteRebuild, {"Deriv"});
  struct TCase {
    const char* Expr;
    const char* Result;
  };
  // The product rule on Mult(x, x) leads to Add(Mult(1, x), Mult(x, 1)), the rules for 1 reduce
  // that to Add(x, x), and the rule for equal terms gives Mult(2, x). No rule does arithmetic, so
  // Add(3, 1) and Sub(3, 1) remain as they are.
  const TCase cases[] = {
      {"Deriv(Mult(x, x))", "Mult(2, x)"},
      {"Deriv(Add(x, 3))", "1"},
      {"Deriv(Add(Mult(3, x), x))", "Add(3, 1)"},
      {"Deriv(Power(x, 3))", "Mult(3, Power(x, Sub(3, 1)))"},
      {"Deriv(y)", "unchanged"},
  };
  for (const TCase& c : cases) EXPECT_EQ(Apply("Diff", c.Expr), c.Result) << c.Expr;
}

TEST_F(EngineRunTest, NestedRunsKeepTheUserRunRunning) {
  Add("Conditions", {"Assert(pos(?x), true)"});
  Engine("With", TMathEngine::SingleResult, {"Conditions"});
  Add("R", {"Assert(With(f(?x), pos(?x)), ToSet(g(?x), Fact))", "Assert(g(?x), h(?x))"});
  Engine("E", TMathEngine::SingleResult, {"R"});
  test::TScriptedClock clock;
  clock.SetStep(YieldIntervalMs);
  test::TScriptedYield yield;
  std::vector<bool> running;
  yield.WhenRun([&] { running.push_back(Engines.Running()); });
  EXPECT_EQ(Apply("E", "f(a)"), "h(a)");
  // The minimum count keeps the next check from passing on an empty list. A nested run that
  // cleared the running flag when it finished would leave a false among the samples.
  EXPECT_GE(running.size(), 3u);
  EXPECT_TRUE(std::all_of(running.begin(), running.end(), [](bool on) { return on; }));
  EXPECT_FALSE(Engines.Running());
}

TEST_F(EngineRunTest, EscapeAsksWhetherToCancel) {
  Add("Simplify", {"Assert(Mult(1, ?u), ?u)"});
  Engine("Simplify", TMathEngine::CompleteRebuild, {"Simplify"});
  test::TScriptedClock clock;
  clock.SetStep(YieldIntervalMs);
  test::TScriptedYield yield;
  // By the third queue item the inner product is rewritten already; the
  // interrupted rebuild still gives nothing.
  yield.WhenRun([&] {
    if (yield.Runs() == 3) yield.PressEscape();
  });
  // The answer is queued beforehand because the question comes up in the middle of the run.
  Messages.Answer(TMsgButton::Yes);
  EXPECT_EQ(Apply("Simplify", "Add(Mult(1, y), z)"), "unchanged");
  const TMessage& question = Messages.Only();
  EXPECT_EQ(question.Text, "Cancel calculation?");
  EXPECT_EQ(question.Caption, "Analyzing interrupted");
  EXPECT_EQ(question.Buttons, mbYesNo);
  EXPECT_EQ(question.Kind, TMsgKind::Confirmation);
  EXPECT_EQ(Engines.Abort, 1);

  // Runs counts on across both runs, so the second Escape is timed from the count reached so far.
  // Answering No lets the calculation go on to its normal result.
  const int before = yield.Runs();
  yield.WhenRun([&] {
    if (yield.Runs() == before + 1) yield.PressEscape();
  });
  Messages.Answer(TMsgButton::No);
  EXPECT_EQ(Apply("Simplify", "Add(Mult(1, y), z)"), "Add(y, z)");
  EXPECT_EQ(Messages.Messages().size(), 2u);
}

TEST_F(EngineRunTest, ConstructionRunsItsEngineWhenThereIsOne) {
  // Without an engine named Construction the result is null, not an empty set.
  EXPECT_EQ(Engines.Construction(*ParseExpr("a")), nullptr);
  Add("Complete", {"Assert(?x, Add(?x, DefBox))", "Assert(?x, Mult(?x, DefBox))"});
  Engine("Construction", TMathEngine::SingleResult, {"Complete"});
  // Both completions are offered although the engine is of the single-result kind. The parsed a is
  // destroyed at the end of this statement, so the set is printed after its source is gone.
  TSetPtr offered(Engines.Construction(*ParseExpr("a")));
  EXPECT_EQ(Printed(*offered), (TTexts{"Add(a, DefBox)", "Mult(a, DefBox)"}));
}

TEST_F(EngineRunTest, AutomaticRulesRewriteAnEditedEquation) {
  Add("Auto", {"Assert(Add(?u, 0), ?u)"});
  Engine("Auto", TMathEngine::SingleResult, {"Auto"});
  std::unique_ptr<TMathObj> equation = ParseExpr("Add(Mult(a, b), 0)")->ToMathObj(false);
  // With UseAutoRules off the call leaves the equation alone, even though a matching rule exists.
  Engines.ApplyAuto(*equation);
  EXPECT_EQ(PrintExpr(*TMathOnlyObj::FromMathObj(*equation)), "Add(Mult(a, b), 0)");
  TMathEngList::UseAutoRules = true;
  Engines.ApplyAuto(*equation);
  // The flag is static and would carry over into later tests, so it is switched off before the
  // check.
  TMathEngList::UseAutoRules = false;
  EXPECT_EQ(PrintExpr(*TMathOnlyObj::FromMathObj(*equation)), "Mult(a, b)");
}

// The records as an outline: kind, name, expression, rule and result.
std::string Outline(const TDetails& record, int indent = 0) {
  std::string line(indent, ' ');
  // In the outlines below, 0 is a rebuild, 1 an engine call, 3 its preparation, 4 a pass over one
  // set and 5 a single rule.
  line += std::to_string(record.Kind);
  if (record.NameID) line += " " + *NameList->NameOf(record.NameID);
  if (auto* rule = dynamic_cast<const TRuleCompDetails*>(&record)) line += " " + PrintExpr(*rule->RuleExpr);
  if (auto* set = dynamic_cast<const TSetCompDetails*>(&record); set && set->FactMode) line += " facts";
  if (record.Expr) line += " " + PrintExpr(*record.Expr);
  if (record.Result) line += " -> " + PrintExpr(*record.Result);
  line += "\n";
  for (int i = 0; i < record.ChildCount(); ++i) line += Outline(*record.Child(i), indent + 2);
  return line;
}

class DetailsTest : public EngineRunTest {
protected:
  void SetUp() override {
    EngineRunTest::SetUp();
    DetailRecorder->SetEnabled(true);
    // The sink receives finished outermost records and takes ownership; nested steps are reached
    // through their parent as children.
    DetailRecorder->SetSink([this](std::unique_ptr<TDetails> record) { Finished.push_back(std::move(record)); });
  }
  std::vector<std::unique_ptr<TDetails>> Finished;
};

TEST_F(DetailsTest, ACallRecordsItsPreparationSetsAndRules) {
  // Preparation runs the rules over this fact first, which explains the q(b) under record 3. It is
  // not among the results of the call, which come from p(a). A rule that does not match is still
  // recorded, without a result.
  Add("F", {"p(b)"});
  Add("R", {"Assert(p(?x), q(?x))", "Assert(r, s)"});
  Engine("E", TMathEngine::MultipleResults, {"R"}, {"F"});
  EXPECT_EQ(Call("E", "p(a)"), TTexts{"q(a)"});
  ASSERT_EQ(Finished.size(), 1u);
  EXPECT_EQ(Outline(*Finished[0]),
            "1 E p(a) -> q(a)\n"
            "  3 E\n"
            "    4 R\n"
            "      5 Assert(p(?x), q(?x)) -> q(b)\n"
            "      5 Assert(r, s)\n"
            "  4 R\n"
            "    5 Assert(p(?x), q(?x)) -> q(a)\n"
            "    5 Assert(r, s)\n");
  // The records keep what they show when the rules are gone.
  Set("R").Clear();
  // The set holds plain pointers to these expressions, so it is emptied before they are freed.
  // Child(1) is the pass over R that follows the preparation.
  Rules.clear();
  EXPECT_EQ(PrintExpr(*static_cast<const TRuleCompDetails*>(Finished[0]->Child(1)->Child(0))->RuleExpr),
            "Assert(p(?x), q(?x))");
}

TEST_F(DetailsTest, NewRulesAreComparedAgainstTheFacts) {
  Add("R", {"Assert(def(?x, ?y), Assert(?x, ?y))"});
  Add("F", {"a"});
  Engine("E", TMathEngine::MultipleResults, {"R"}, {"F"});
  // Marks the engine as prepared, so the outline has no record 3. The first rule yields the new
  // rule Assert(a, c), which then meets the fact a and gives c.
  Engines.FindEngine(ID("E"))->Prepared = 1;
  EXPECT_EQ(Call("E", "def(a, c)"), TTexts{"c"});
  ASSERT_EQ(Finished.size(), 1u);
  EXPECT_EQ(Outline(*Finished[0]),
            "1 E def(a, c) -> c\n"
            "  4 R\n"
            "    5 Assert(def(?x, ?y), Assert(?x, ?y)) -> Assert(a, c)\n"
            "  4 F facts\n"
            "    5 Assert(a, c) -> c\n");
}

TEST_F(DetailsTest, RebuildsRecordTheirCallsAndRunsWithoutStepsAreDropped) {
  Add("Simplify", {"Assert(Add(?u, 0), ?u)"});
  Engine("Simplify", TMathEngine::CompleteRebuild, {"Simplify"}).Prepared = 1;
  Engine("Empty", TMathEngine::SingleResult, {}).Prepared = 1;
  // The call on f finds nothing, the one on Add gives x, and f is tried again because its inside
  // changed. The new x gets no call of its own.
  EXPECT_EQ(Apply("Simplify", "f(Add(x, 0))"), "f(x)");
  // This engine has no sets, so its record has no steps and never reaches the sink; the count
  // stays at 1.
  EXPECT_EQ(Apply("Empty", "x"), "unchanged");
  ASSERT_EQ(Finished.size(), 1u);
  EXPECT_EQ(Outline(*Finished[0]),
            "0 Simplify f(Add(x, 0)) -> f(x)\n"
            "  1 Simplify f(Add(x, 0))\n"
            "    4 Simplify\n"
            "      5 Assert(Add(?u, 0), ?u)\n"
            "  1 Simplify Add(x, 0) -> x\n"
            "    4 Simplify\n"
            "      5 Assert(Add(?u, 0), ?u) -> x\n"
            "  1 Simplify f(x)\n"
            "    4 Simplify\n"
            "      5 Assert(Add(?u, 0), ?u)\n");
}

TEST_F(DetailsTest, ClearAssertAndErrorsLeaveNoRecordOpen) {
  Add("R", {"ClearAssert(p(?x), q(?x))", "Assert(p(?x), never)", "Assert(bad, UsingFacts(bad))"});
  Engine("E", TMathEngine::SingleResult, {"R"});
  EXPECT_EQ(Call("E", "p(a)"), TTexts{"q(a)"});
  EXPECT_EQ(DetailRecorder->OpenCount(), 0);
  ASSERT_EQ(Finished.size(), 1u);
  // The "ClearAssert" ended the step: no further rule was tried.
  EXPECT_EQ(Finished[0]->Child(1)->ChildCount(), 1);
  // The first two rules do not match bad, so the third is reached and throws while its records are
  // open. They must be closed as the exception passes through.
  EXPECT_THROW(Call("E", "bad"), Exception);
  EXPECT_EQ(DetailRecorder->OpenCount(), 0);
  // What the interrupted run did so far is shown.
  EXPECT_EQ(Finished.size(), 2u);
}

TEST_F(DetailsTest, NothingIsRecordedWhileDetailsAreOff) {
  // SetUp switched recording on and the sink is still installed, so an empty Finished shows that
  // no record was delivered.
  DetailRecorder->SetEnabled(false);
  Add("R", {"Assert(p, q)"});
  Engine("E", TMathEngine::SingleResult, {"R"});
  EXPECT_EQ(Call("E", "p"), TTexts{"q"});
  EXPECT_TRUE(Finished.empty());
  EXPECT_EQ(DetailRecorder->OpenCount(), 0);
}

}  // namespace
}  // namespace tavlin
