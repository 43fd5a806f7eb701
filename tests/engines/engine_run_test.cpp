// Running engines: kinds, the depth limits, complete rebuilds, cancelling,
// detail records and worked rule sets.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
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
  // "f(f(...f(leaf)...))" with count f's (or the name given).
  static std::string Nested(int count, std::string_view leaf, std::string_view name = "f") {
    std::string text;
    for (int i = 0; i < count; ++i) text += std::string(name) + "(";
    text += leaf;
    text.append(count, ')');
    return text;
  }
  void ExpectOnlyMessage(const char* text, int32_t help) {
    ASSERT_EQ(Messages.Messages().size(), 1u);
    EXPECT_EQ(Messages.Messages()[0].Text, text);
    EXPECT_EQ(Messages.Messages()[0].HelpContext, help);
    EXPECT_EQ(Messages.Messages()[0].Buttons, TMsgButtons(TMsgButton::OK) | TMsgButton::Help);
  }
};

TEST_F(EngineRunTest, KindsDecideHowManyResultsAreKept) {
  Add("Three", {"Assert(x, r1)", "Assert(x, r2)", "Assert(x, r3)"});
  Engine("Single", TEngineKind::SingleResult, {"Three"});
  Engine("Multiple", TEngineKind::MultipleResults, {"Three"});
  Engine("Empty", TEngineKind::MultipleResults, {});
  EXPECT_EQ(Call("Single", "x"), TTexts{"r3"});
  EXPECT_EQ(Call("Multiple", "x"), (TTexts{"r1", "r2", "r3"}));
  EXPECT_EQ(Apply("Multiple", "x"), "r3");
  EXPECT_EQ(Call("Empty", "x"), TTexts{});
  EXPECT_EQ(Call("Nowhere", "x"), TTexts{});
  EXPECT_EQ(Apply("Single", "y"), "unchanged");
  EXPECT_FALSE(Engines.Running());
}

TEST_F(EngineRunTest, TheFiveHundredAndFirstNestedCallEndsTheRun) {
  Add("Loop", {"Assert(?x, EngineCall(Loop, ?x))"});
  Engine("Loop", TEngineKind::SingleResult, {"Loop"});
  EXPECT_EQ(Apply("Loop", "a"), "unchanged");
  ExpectOnlyMessage("Processing error - Infinite loop detected", 7120);
  EXPECT_EQ(Engines.Abort, 1);
  EXPECT_EQ(Engines.CallDepth, 0);
}

// The deepest run the limits allow: a rebuild 500 nodes deep, at its leaf
// 499 more nested engine calls, each through a complete rebuild of its
// own, and at the deepest of them a question to the first of 500 engines
// whose preparations each ask the next. It must fit the default stack,
// sanitizers included.
TEST_F(EngineRunTest, TheDeepestNestingTheLimitsAllowFitsTheStack) {
  test::TScriptedClock clock;
  clock.SetStep(YieldIntervalMs);
  test::TScriptedYield yield;
  const auto top = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
  uintptr_t lowest = top;
  yield.WhenRun([&] { lowest = std::min(lowest, reinterpret_cast<uintptr_t>(__builtin_frame_address(0))); });

  const int calls = TMathEngList::MaxCallDepth - 2;
  Add("Leaf", {"Assert(x, EngineCall(Down, down(" + Nested(calls, "0", "s") + ")))"});
  Engine("Rebuild", TEngineKind::CompleteRebuild, {"Leaf"});
  Add("Down", {"Assert(down(s(?n)), EngineCall(Down, down(?n)))", "Assert(down(0), EngineCall(Fetch, Comma(p, P1)))"});
  Engine("Down", TEngineKind::CompleteRebuild, {"Down"});
  for (int i = 1; i <= TMathEngList::MaxPrepareDepth; ++i) {
    const std::string n = std::to_string(i);
    Add("F" + n, {"p"});
    Add("G" + n, {"Assert(p, EngineCall(Fetch, Comma(p, P" + std::to_string(i + 1) + ")))"});
    Engine("P" + n, TEngineKind::SingleResult, {"G" + n}, {"F" + n});
  }
  EXPECT_EQ(Apply("Rebuild", Nested(TMathEngList::MaxRebuildDepth - 1, "x")),
            Nested(TMathEngList::MaxRebuildDepth - 1, "p"));
  EXPECT_TRUE(Messages.Messages().empty());
  EXPECT_EQ(Engines.FindEngine(ID("P500"))->Prepared, 1);
  RecordProperty("StackBytes", std::to_string(top - lowest));
  EXPECT_LT(top - lowest, 6u << 20);
}

// Nothing but engine calls and preparations nests on the stack: right
// sides of any depth are built, and a recursion is refused at the 501st
// nested call wherever its call sits in the right side.
TEST_F(EngineRunTest, OnlyTheCallDepthLimitsRecursions) {
  for (int wraps : {0, 5, 40}) {
    SCOPED_TRACE(wraps);
    Engines.FreeAll();
    Set("Down").Clear();
    Set("Unwrap").Clear();
    // down(s(n)) gives what down(n) gives, its call inside wraps nodes that
    // a second engine takes off again, not nested in the first.
    Add("Down", {"Assert(down(s(?n)), EngineCall(Unwrap, " + Nested(wraps, "EngineCall(Down, down(?n))", "w") + "))",
                 "Assert(down(0), done)"});
    Add("Unwrap", {"Assert(" + Nested(wraps, "?x", "w") + ", ?x)"});
    Engine("Down", TEngineKind::SingleResult, {"Down"});
    Engine("Unwrap", TEngineKind::SingleResult, {"Unwrap"});
    // Down on s(...s(0)) with n s's nests n + 1 calls of Down, and Unwrap
    // once more at the deepest.
    const int deepest = TMathEngList::MaxCallDepth - 1;
    TRunResult done = RunOn("Down", "down(" + Nested(deepest, "0", "s") + ")");
    EXPECT_EQ(done.End, TRunEnd::Results);
    EXPECT_EQ(Printed(*done.Results), TTexts{"done"});
    EXPECT_TRUE(done.Messages.empty());
    TRunResult refused = RunOn("Down", "down(" + Nested(deepest + 1, "0", "s") + ")");
    EXPECT_EQ(refused.End, TRunEnd::Limit);
    ASSERT_EQ(refused.Messages.size(), 1u);
    EXPECT_EQ(refused.Messages[0].Text, "Processing error - Infinite loop detected");
    EXPECT_EQ(refused.Messages[0].HelpContext, 7120);
  }

  // A right side far deeper than any document holds: the result of a
  // derived rule.
  constexpr int depth = 5000;
  TNodePtr side = ParseExpr("EngineCall(Int_Eval, Add(1, 2))");
  for (int i = 0; i < depth; ++i) {
    TNodePtr outer = TMathOnlyObj::Create(ID("w"));
    outer->AddParam(std::move(side));
    side = std::move(outer);
  }
  TNodePtr rule = TMathOnlyObj::Create(NameList->AssertID);
  rule->AddParam(ParseExpr("deep"));
  rule->AddParam(std::move(side));
  Set("Deep").Insert(rule.get());
  Rules.push_back(std::move(rule));
  Engine("Deep", TEngineKind::SingleResult, {"Deep"});
  TRunResult result = RunOn("Deep", "deep");
  ASSERT_EQ(result.End, TRunEnd::Results);
  const TMathOnlyObj* node = static_cast<const TMathOnlyObj*>(result.Results->At(0));
  for (int i = 0; i < depth; ++i) node = node->GetParam(1);
  EXPECT_EQ(PrintExpr(*node), "3");
}

TEST_F(EngineRunTest, AFetchPreparesItsEngineEvenAtTheDeepestCall) {
  Add("Down",
      {"Assert(down(s(?n)), EngineCall(Down, down(?n)))", "Assert(down(0), EngineCall(Fetch, Comma(p, Facts)))"});
  Engine("Down", TEngineKind::SingleResult, {"Down"});
  Add("Known", {"p"});
  Engine("Facts", TEngineKind::SingleResult, {}, {"Known"});
  // The call on down(0) is the 500th.
  EXPECT_EQ(Apply("Down", "down(" + Nested(TMathEngList::MaxCallDepth - 1, "0", "s") + ")"), "p");
  EXPECT_TRUE(Messages.Messages().empty());
  EXPECT_EQ(Engines.FindEngine(ID("Facts"))->Prepared, 1);
}

// Preparations do not count as calls, but each prepares another engine,
// and they nest only as deep as calls do.
TEST_F(EngineRunTest, PreparationsNestedBeyondTheLimitEndTheRun) {
  const int engines = TMathEngList::MaxPrepareDepth + 1;
  for (int i = 1; i <= engines; ++i) {
    const std::string n = std::to_string(i);
    Add("F" + n, {"p"});
    Add("G" + n, {"Assert(p, EngineCall(Fetch, Comma(p, P" + std::to_string(i + 1) + ")))"});
    Engine("P" + n, TEngineKind::SingleResult, {"G" + n}, {"F" + n});
  }
  Add("Ask", {"Assert(ask, EngineCall(Fetch, Comma(p, P1)))"});
  Engine("Ask", TEngineKind::SingleResult, {"Ask"});
  EXPECT_EQ(Apply("Ask", "ask"), "unchanged");
  ExpectOnlyMessage("Processing error - Infinite loop detected", 7120);
  EXPECT_EQ(Engines.PrepareDepth, 0);
  EXPECT_EQ(Engines.FindEngine(ID("P" + std::to_string(engines)))->Prepared, 0);
}

TEST_F(EngineRunTest, RebuildsNestDeeperThanTheLimitRetainTheExpression) {
  Add("Simplify", {"Assert(Add(?u, 0), ?u)"});
  Engine("Simplify", TEngineKind::CompleteRebuild, {"Simplify"});
  // The node that changes is not rebuilt inside, so only its depth counts.
  EXPECT_EQ(Apply("Simplify", Nested(TMathEngList::MaxRebuildDepth - 1, "Add(x, 0)")),
            Nested(TMathEngList::MaxRebuildDepth - 1, "x"));
  EXPECT_TRUE(Messages.Messages().empty());
  EXPECT_EQ(Apply("Simplify", Nested(TMathEngList::MaxRebuildDepth, "x")), "unchanged");
  ExpectOnlyMessage("Overflow occured during processing, original expression will be retained", 7100);
  EXPECT_EQ(Engines.Abort, 1);
}

TEST_F(EngineRunTest, RulesThatUndoEachOtherInARebuildEndWithAMessage) {
  Add("Flip", {"Assert(f(b), f(a))", "Assert(a, b)"});
  Engine("Flip", TEngineKind::CompleteRebuild, {"Flip"});
  EXPECT_EQ(Apply("Flip", "f(a)"), "unchanged");
  ExpectOnlyMessage("Processing error - Infinite loop detected", 7120);
  EXPECT_EQ(Engines.Abort, 1);

  // A node that counts down from 30 and then goes round 3, 2, 1, 0.
  Add("Round", {"Assert(r(?Num1), r(next(?Num1)))", "Assert(next(?Num1), EngineCall(Int_Eval, Sub(?Num1, 1)))",
                "Assert(next(0), 3)"});
  Engine("Round", TEngineKind::CompleteRebuild, {"Round"});
  TRunResult round = RunOn("Round", "r(30)");
  EXPECT_EQ(round.End, TRunEnd::Limit);
  ASSERT_EQ(round.Messages.size(), 1u);
  EXPECT_EQ(round.Messages[0].Text, "Processing error - Infinite loop detected");
}

// A rebuild goes on at a node for as long as the node changes into forms
// it did not have before; only the user or the caller's step budget stops
// one that never ends.
TEST_F(EngineRunTest, LongRebuildsGoOnUntilTheyEndOrAreStopped) {
  // c(n) becomes c(dec(n)), in which dec(n) becomes n - 1: 1201 rounds at
  // the node c.
  Add("Count", {"Assert(c(?Num1), c(dec(?Num1)))", "Assert(c(0), c(0))",
                "Assert(dec(?Num1), EngineCall(Int_Eval, Sub(?Num1, 1)))"});
  Engine("Count", TEngineKind::CompleteRebuild, {"Count"});
  EXPECT_EQ(Apply("Count", "c(1200)"), "c(0)");
  EXPECT_TRUE(Messages.Messages().empty());

  Add("Up", {"Assert(up(?Num1), up(inc(?Num1)))", "Assert(inc(?Num1), EngineCall(Int_Eval, Add(?Num1, 1)))"});
  Engine("Up", TEngineKind::CompleteRebuild, {"Up"});
  Engines.MaxSteps = 3000;
  TRunResult budget = RunOn("Up", "up(0)");
  EXPECT_EQ(budget.End, TRunEnd::StepLimit);
  EXPECT_TRUE(budget.Messages.empty());
  EXPECT_EQ(Engines.Steps, 3000u);
  Engines.MaxSteps = 0;

  test::TScriptedClock clock;
  clock.SetStep(YieldIntervalMs);
  test::TScriptedYield yield;
  yield.WhenRun([&] {
    if (yield.Runs() == 3000) yield.PressEscape();
  });
  Messages.Answer(TMsgButton::Yes);
  TRunResult cancelled = RunOn("Up", "up(0)");
  EXPECT_EQ(cancelled.End, TRunEnd::Cancelled);
  EXPECT_EQ(Messages.Only().Text, "Cancel calculation?");
}

// A run ends with what it found, or with how it was stopped, and its
// boxes come with it, in the order the run met them, for the caller to
// show: while it runs none is shown.
TEST_F(EngineRunTest, ARunSaysHowItEndedAndBringsItsMessages) {
  Add("R", {"Assert(found, yes)", "Assert(call(?x), Else(EngineCall(?x), fine))",
            "Assert(two(?x), Else(EngineCall(?x), fine))", "Assert(two(?x), EngCallDef(Real_Eval, Div(1, 0)))",
            "Assert(bad(?x), UsingRules(?x))", "Assert(loop(?x), EngineCall(E, loop(?x)))"});
  Engine("E", TEngineKind::SingleResult, {"R"});
  const char* callBox = "Object definition error: An engine call object must have exactly 2 parameters";
  struct TCase {
    const char* Expr;
    TRunEnd End;
    TTexts Results;
    std::vector<std::pair<std::string, int32_t>> Boxes;
  };
  const TCase cases[] = {
      {"found", TRunEnd::Results, {"yes"}, {}},
      {"lost", TRunEnd::NoResult, {}, {}},
      // A box that does not stop the run.
      {"call(a)", TRunEnd::Results, {"fine"}, {{callBox, 7210}}},
      {"two(a)", TRunEnd::Error, {}, {{callBox, 7210}, {"Evaluator error: Divide by zero", 6000}}},
      {"bad(a)", TRunEnd::Error, {}, {{"Illegal parameters in Using object", 0}}},
      {"loop(a)", TRunEnd::Limit, {}, {{"Processing error - Infinite loop detected", 7120}}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Expr);
    TNodePtr expr = ParseExpr(c.Expr);
    TRunResult result = Engines.RunEngine(*expr, ID("E"));
    EXPECT_TRUE(Messages.Messages().empty());
    EXPECT_EQ(result.End, c.End);
    EXPECT_EQ(Printed(*result.Results), c.Results);
    ASSERT_EQ(result.Messages.size(), c.Boxes.size());
    for (std::size_t i = 0; i < c.Boxes.size(); ++i) {
      EXPECT_EQ(result.Messages[i].Text, c.Boxes[i].first);
      EXPECT_EQ(result.Messages[i].HelpContext, c.Boxes[i].second);
      EXPECT_EQ(result.Messages[i].Kind, TMsgKind::Error);
      EXPECT_EQ(result.Messages[i].Buttons, TMsgButtons(TMsgButton::OK) | TMsgButton::Help);
    }
    // The caller shows them as they are.
    test::TScriptedMessages shown;
    ShowRunMessages(result);
    ASSERT_EQ(shown.Messages().size(), c.Boxes.size());
    for (std::size_t i = 0; i < c.Boxes.size(); ++i) EXPECT_EQ(shown.Messages()[i].Text, c.Boxes[i].first);
    EXPECT_FALSE(Engines.Running());
  }
}

TEST_F(EngineRunTest, CompleteRebuildsWorkTopDown) {
  // At a node, then inside it, and at the node again only when something
  // inside changed: a node rewritten into another rewritable form stays.
  Add("Simplify", {"Assert(Add(?u, 0), ?u)", "Assert(Add(0, ?u), ?u)", "Assert(Mult(1, ?u), ?u)",
                   "Assert(Mult(?u, 1), ?u)", "Assert(Mult(0, ?u), 0)"});
  Engine("Simplify", TEngineKind::CompleteRebuild, {"Simplify"});
  struct TCase {
    const char* Expr;
    const char* Result;
  };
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
  Add("Deriv",
      {"Assert(Deriv(x), 1)", "Assert(Deriv(?Num1), 0)", "Assert(Deriv(Add(?u, ?v)), Add(Deriv(?u), Deriv(?v)))",
       "Assert(Deriv(Mult(?u, ?v)), Add(Mult(Deriv(?u), ?v), Mult(?u, Deriv(?v))))",
       "Assert(Deriv(Power(?u, ?Num1)), Mult(Mult(?Num1, Power(?u, Sub(?Num1, 1))), Deriv(?u)))",
       "Assert(Mult(1, ?u), ?u)", "Assert(Mult(?u, 1), ?u)", "Assert(Add(?u, ?u), Mult(2, ?u))",
       "Assert(Mult(0, ?u), 0)", "Assert(Add(?u, 0), ?u)", "Assert(Add(0, ?u), ?u)"});
  Engine("Diff", TEngineKind::CompleteRebuild, {"Deriv"});
  struct TCase {
    const char* Expr;
    const char* Result;
  };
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
  Engine("With", TEngineKind::SingleResult, {"Conditions"});
  Add("R", {"Assert(With(f(?x), pos(?x)), ToSet(g(?x), Fact))", "Assert(g(?x), h(?x))"});
  Engine("E", TEngineKind::SingleResult, {"R"});
  test::TScriptedClock clock;
  clock.SetStep(YieldIntervalMs);
  test::TScriptedYield yield;
  std::vector<bool> running;
  yield.WhenRun([&] { running.push_back(Engines.Running()); });
  EXPECT_EQ(Apply("E", "f(a)"), "h(a)");
  EXPECT_GE(running.size(), 3u);
  EXPECT_TRUE(std::all_of(running.begin(), running.end(), [](bool on) { return on; }));
  EXPECT_FALSE(Engines.Running());
}

TEST_F(EngineRunTest, EscapeAsksWhetherToCancel) {
  Add("Simplify", {"Assert(Mult(1, ?u), ?u)"});
  Engine("Simplify", TEngineKind::CompleteRebuild, {"Simplify"});
  test::TScriptedClock clock;
  clock.SetStep(YieldIntervalMs);
  test::TScriptedYield yield;
  // By the third queue item the inner product is rewritten already; the
  // interrupted rebuild still gives nothing.
  yield.WhenRun([&] {
    if (yield.Runs() == 3) yield.PressEscape();
  });
  Messages.Answer(TMsgButton::Yes);
  EXPECT_EQ(Apply("Simplify", "Add(Mult(1, y), z)"), "unchanged");
  const TMessage& question = Messages.Only();
  EXPECT_EQ(question.Text, "Cancel calculation?");
  EXPECT_EQ(question.Caption, "Analyzing interrupted");
  EXPECT_EQ(question.Buttons, mbYesNo);
  EXPECT_EQ(question.Kind, TMsgKind::Confirmation);
  EXPECT_EQ(Engines.Abort, 1);

  const int before = yield.Runs();
  yield.WhenRun([&] {
    if (yield.Runs() == before + 1) yield.PressEscape();
  });
  Messages.Answer(TMsgButton::No);
  EXPECT_EQ(Apply("Simplify", "Add(Mult(1, y), z)"), "Add(y, z)");
  EXPECT_EQ(Messages.Messages().size(), 2u);
}

TEST_F(EngineRunTest, ConstructionRunsItsEngineWhenThereIsOne) {
  EXPECT_FALSE(Engines.Construction(*ParseExpr("a")));
  Add("Complete", {"Assert(?x, Add(?x, DefBox))", "Assert(?x, Mult(?x, DefBox))"});
  Engine("Construction", TEngineKind::SingleResult, {"Complete"});
  std::optional<TRunResult> offered = Engines.Construction(*ParseExpr("a"));
  ASSERT_TRUE(offered);
  EXPECT_EQ(Printed(*offered->Results), (TTexts{"Add(a, DefBox)", "Mult(a, DefBox)"}));
}

TEST_F(EngineRunTest, AutomaticRulesRewriteAnEditedEquation) {
  Add("Auto", {"Assert(Add(?u, 0), ?u)"});
  Engine("Auto", TEngineKind::SingleResult, {"Auto"});
  std::unique_ptr<TMathObj> equation = ParseExpr("Add(Mult(a, b), 0)")->ToMathObj(false);
  Engines.ApplyAuto(*equation);
  EXPECT_EQ(PrintExpr(*TMathOnlyObj::FromMathObj(*equation)), "Add(Mult(a, b), 0)");
  EngineOptions->UseAutoRules = true;
  EXPECT_EQ(Engines.ApplyAuto(*equation).End, TRunEnd::Results);
  EXPECT_EQ(PrintExpr(*TMathOnlyObj::FromMathObj(*equation)), "Mult(a, b)");
}

// The records as an outline: kind, name, expression, rule and result.
std::string Outline(const TDetails& record, int indent = 0) {
  std::string line(indent, ' ');
  line += std::to_string(static_cast<int>(record.Kind));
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
  Add("F", {"p(b)"});
  Add("R", {"Assert(p(?x), q(?x))", "Assert(r, s)"});
  Engine("E", TEngineKind::MultipleResults, {"R"}, {"F"});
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
  Rules.clear();
  EXPECT_EQ(PrintExpr(*static_cast<const TRuleCompDetails*>(Finished[0]->Child(1)->Child(0))->RuleExpr),
            "Assert(p(?x), q(?x))");
}

TEST_F(DetailsTest, NewRulesAreComparedAgainstTheFacts) {
  Add("R", {"Assert(def(?x, ?y), Assert(?x, ?y))"});
  Add("F", {"a"});
  Engine("E", TEngineKind::MultipleResults, {"R"}, {"F"});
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
  Engine("Simplify", TEngineKind::CompleteRebuild, {"Simplify"}).Prepared = 1;
  Engine("Empty", TEngineKind::SingleResult, {}).Prepared = 1;
  EXPECT_EQ(Apply("Simplify", "f(Add(x, 0))"), "f(x)");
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
  Engine("E", TEngineKind::SingleResult, {"R"});
  EXPECT_EQ(Call("E", "p(a)"), TTexts{"q(a)"});
  EXPECT_EQ(DetailRecorder->OpenCount(), 0);
  ASSERT_EQ(Finished.size(), 1u);
  // The "ClearAssert" ended the step: no further rule was tried.
  EXPECT_EQ(Finished[0]->Child(1)->ChildCount(), 1);
  EXPECT_EQ(RunOn("E", "bad").End, TRunEnd::Error);
  EXPECT_EQ(DetailRecorder->OpenCount(), 0);
  // What the interrupted run did so far is shown.
  EXPECT_EQ(Finished.size(), 2u);
}

TEST_F(DetailsTest, NothingIsRecordedWhileDetailsAreOff) {
  DetailRecorder->SetEnabled(false);
  Add("R", {"Assert(p, q)"});
  Engine("E", TEngineKind::SingleResult, {"R"});
  EXPECT_EQ(Call("E", "p"), TTexts{"q"});
  EXPECT_TRUE(Finished.empty());
  EXPECT_EQ(DetailRecorder->OpenCount(), 0);
}

}  // namespace
}  // namespace tavlin
