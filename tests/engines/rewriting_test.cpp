// Right sides, destinations and the queue, through engine calls.
#include "engines/details.h"
#include "engines/engine_fixtures.h"
#include "engines/math_engine.h"
#include "engines/queue_list.h"

namespace tavlin {
namespace {

using test::TTexts;

class RewritingTest : public test::TEngineTest {};

// One engine of multiple results over one rule set per case.
TEST_F(RewritingTest, RightSides) {
  struct TCase {
    const char* Rules;
    const char* Expr;
    TTexts Results;
  };
  // The two results of Both multiply out when a right side calls it twice: p(a, b) gives 2 x 2 = 4
  // terms, with the first call's alternatives changing fastest. Inside a matrix only the first
  // result is taken, so [[?x, EngineCall(Both, ?x)]] gives the single [[a, l(a)]]. An empty list
  // of results stands for a rule that did not match or whose right side came to nothing.
  const TCase cases[] = {
      {"Assert(Add(?x, ?x), Mult(2, ?x))", "Add(a, a)", {"Mult(2, a)"}},
      {"Assert(Add(?x, ?x), Mult(2, ?x))", "Add(a, b)", {}},
      {"Assert(?f(?y), g(?f(?y), ?f(h)))", "sin(a)", {"g(sin(a), sin(h))"}},
      {"Assert(p(?x), Parenth(q(?x)))", "p(a)", {"q(a)"}},
      {"Assert(p(?x), Else(EngineCall(Nowhere, ?x), q(?x)))", "p(a)", {"q(a)"}},
      {"Assert(p(?x), Else(r(?x), q(?x)))", "p(a)", {"r(a)"}},
      {"Assert(p(?x), ConstExpr(EngineCall(Nowhere, Else(?x, b))))", "p(a)", {"EngineCall(Nowhere, Else(a, b))"}},
      {"Assert(p(?x), EngineCall(Nowhere, ?x))", "p(a)", {}},
      {"Assert(p(?x), EngCallDef(Nowhere, ?x))", "p(a)", {}},
      {"Assert(p(?x), f(SetList(Fact, Known)))", "p(a)", {"f(k1)", "f(k2(?y))"}},
      {"Assert(p(?x), f(SetList(Rule, Listed)))", "p(a)", {"f(l1)", "f(l2)"}},
      {"Assert(p(?x), f(SetList(Rule, Known)))", "p(a)", {}},
      {"Assert(p(?x), f(SetList(Fact, Missing)))", "p(a)", {}},
      // A listing on its own has no destination: it is run through the
      // rules and stored nowhere.
      {"Assert(p(?x), SetList(Rule, Listed))", "p(a)", {}},
      {"Assert(p(?x), f(PrevHighlight))", "p(a)", {}},
      {"Else(Assert(p(?x), one(?x)), Assert(q(?x), two(?x)))", "q(a)", {"two(a)"}},
      {"Else(Assert(p(?x), one(?x)), Assert(q(?x), two(?x)))", "p(a)", {"one(a)"}},
      {"Else(p, Assert(q(?x), two(?x)))", "q(a)", {}},
      {"Assert(With(p(?x), EngineCall(Nowhere, ?x)), yes(?x))", "p(a)", {"yes(a)"}},
      {"Assert(p(?x, ?y), f(EngineCall(Both, ?x), EngineCall(Both, ?y)))",
       "p(a, b)",
       {"f(l(a), l(b))", "f(r(a), l(b))", "f(l(a), r(b))", "f(r(a), r(b))"}},
      {"Assert(p(?x), [[?x, EngineCall(Both, ?x)]])", "p(a)", {"[[a, l(a)]]"}},
      {"Assert(p(?x), [[?x, EngineCall(Nowhere, ?x)]])", "p(a)", {}},
  };
  // These three sets are filled once and serve every row. The loop frees the engines but leaves
  // these sets alone.
  Add("Both", {"Assert(?x, l(?x))", "Assert(?x, r(?x))"});
  Add("Known", {"k1", "k2(?y)"});
  Add("Listed", {"l1", "l2"});
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Rules);
    Engines.FreeAll();
    // Without this a row would also run the rules that earlier rows put into the set, and their
    // results would be added to its own.
    Set("Case").Clear();
    Engine("Both", TEngineKind::MultipleResults, {"Both"});
    Add("Case", {c.Rules});
    // Listed is attached as a rule set and Known as a fact set, and SetList respects the
    // difference: SetList(Rule, Listed) lists l1 and l2, while SetList(Rule, Known) finds nothing
    // although the set exists.
    Engine("E", TEngineKind::MultipleResults, {"Case", "Listed"}, {"Known"});
    EXPECT_EQ(Call("E", c.Expr), c.Results);
  }
  // Many rows call an engine Nowhere that is not defined. Such a call yields no result and is
  // expected to stay silent, unlike the malformed call in the next test.
  EXPECT_TRUE(Messages.Messages().empty());
}

TEST_F(RewritingTest, AnEngineCallWithoutTwoParametersIsAnObjectDefinitionError) {
  // Only the first rule is malformed, since its engine call has one parameter instead of two. The
  // second rule matches the same p(a) and must still give its result, so the error is reported as
  // a message and does not end the run.
  Add("R", {"Assert(p(?x), EngineCall(Real_Eval))", "Assert(p(?x), q(?x))"});
  Engine("E", TEngineKind::MultipleResults, {"R"});
  EXPECT_EQ(Call("E", "p(a)"), TTexts{"q(a)"});
  const TMessage& box = Messages.Only();
  EXPECT_EQ(box.Text, "Object definition error: An engine call object must have exactly 2 parameters");
  EXPECT_EQ(box.HelpContext, 7210);
  EXPECT_EQ(box.Kind, TMsgKind::Error);
  EXPECT_EQ(box.Buttons, TMsgButtons(TMsgButton::OK) | TMsgButton::Help);
}

TEST_F(RewritingTest, ThePreviousHighlightIsACopyRunThroughTheRules) {
  Add("R", {"Assert(p, f(PrevHighlight))", "Assert(q, PrevHighlight)", "Assert(Add(?x, 1), found(?x))"});
  Engine("E", TEngineKind::MultipleResults, {"R"});
  TNodePtr previous = ParseExpr("Add(x, 1)");
  // The engine list gets a bare pointer while previous keeps ownership, so the tree has to outlive
  // both calls below.
  Engines.PrevHighlight = previous.get();
  // The copy sits inside f here, and rules are applied to the whole result and not to its parts,
  // so Add(x, 1) stays as it is. As the entire right side of the q rule it is a result of its own,
  // matches Add(?x, 1) and becomes found(x).
  EXPECT_EQ(Call("E", "p"), TTexts{"f(Add(x, 1))"});
  EXPECT_EQ(Call("E", "q"), TTexts{"found(x)"});
  // The rewriting worked on the copy: the highlighted expression itself must not change.
  EXPECT_EQ(PrintExpr(*previous), "Add(x, 1)");
}

TEST_F(RewritingTest, ToSetStoresInTheNamedFactSetsAndRunsTheResultsAgain) {
  Add("R", {"Assert(p(?x), ToSet(q(?x), Comma(A, B)))", "Assert(q(?x), r(?x))"});
  Engine("E", TEngineKind::MultipleResults, {"R"}, {"A", "B"});
  TMathEngDef& other = Engine("Other", TEngineKind::SingleResult, {"R"}, {"B"});
  TMathEngDef& unrelated = Engine("Unrelated", TEngineKind::SingleResult, {"R"});
  // Both engines are marked as prepared by hand, so that the checks below can tell which of them
  // the call sends back to 0.
  other.Prepared = unrelated.Prepared = 1;
  // p(a) becomes q(a), which is stored in A and B and queued again; the second rule then makes
  // r(a). Because q(a) went to named sets, it is not itself among the results.
  EXPECT_EQ(Call("E", "p(a)"), TTexts{"r(a)"});
  EXPECT_EQ(Printed(Set("A")), TTexts{"q(a)"});
  EXPECT_EQ(Printed(Set("B")), TTexts{"q(a)"});
  // The file's sets changed: engines that use them derive again.
  EXPECT_EQ(other.Prepared, 0);
  // Unrelated shares the rule set R but has no fact set that was changed, so its preparation stays
  // valid.
  EXPECT_EQ(unrelated.Prepared, 1);
  // Known now: the second run does not process q(a) again.
  EXPECT_EQ(Call("E", "p(a)"), TTexts{});
  // The second call must not add a duplicate of q(a).
  EXPECT_EQ(Set("A").Count(), 1);
}

TEST_F(RewritingTest, AToSetOfASetTheEngineLacksLastsForTheCall) {
  Add("R", {"Assert(p(?x), ToSet(q(?x), Elsewhere))", "Assert(q(?x), r(?x))"});
  Engine("E", TEngineKind::MultipleResults, {"R"});
  // The unknown set does not stop the chain: q(a) is still run through the rules and gives r(a).
  EXPECT_EQ(Call("E", "p(a)"), TTexts{"r(a)"});
  // The temporary set must show up neither in the engine's own list nor among the global sets, or
  // later calls would find q(a) already known.
  EXPECT_EQ(Engines.FindEngine(ID("E"))->FactSets.Count(), 0);
  EXPECT_FALSE(Sets.FindSet(ID("Elsewhere")));
}

TEST_F(RewritingTest, AnAssertionOnARightSideBecomesARuleAppliedToEveryFact) {
  Add("R", {"Assert(def(?x, ?y), Assert(?x, ?y))"});
  // def(a, c) turns into the rule Assert(a, c), which is then tried on both facts. It matches a
  // and gives c; on b it gives nothing, so there is one result.
  Add("F", {"a", "b"});
  Engine("E", TEngineKind::MultipleResults, {"R"}, {"F"});
  EXPECT_EQ(Call("E", "def(a, c)"), TTexts{"c"});
  // The new rule lived in the call's own "_Current" set.
  EXPECT_EQ(Engines.FindEngine(ID("E"))->RuleSets.Count(), 1);
  // The set R still holds just the rule it was given, so a second call would start from the same
  // rules.
  EXPECT_EQ(Set("R").Count(), 1);
}

TEST_F(RewritingTest, ElseRecomputesTheDestinationsFromItsSecondAlternative) {
  // The first alternative fails because no engine Nowhere exists. The second is an assertion, so
  // its result has to go where new rules go; with a destination fixed by the first alternative,
  // Assert(a, done) would not be applied to the fact a, and done would not appear.
  Add("R", {"Assert(p(?x), Else(EngineCall(Nowhere, ?x), Assert(?x, done)))"});
  Add("F", {"a"});
  Engine("E", TEngineKind::MultipleResults, {"R"}, {"F"});
  EXPECT_EQ(Call("E", "p(a)"), TTexts{"done"});
}

TEST_F(RewritingTest, ClearAssertDropsThePendingItemsAndTheCurrentExpression) {
  // Both alternatives of Split share one destination record with the item
  // being processed when the "ClearAssert" fires.
  Add("Split", {"Assert(?x, left(?x))", "Assert(?x, right(?x))"});
  Engine("Split", TEngineKind::MultipleResults, {"Split"});
  // Split turns a into left(a) and right(a), both queued as facts. When left(a) is processed,
  // ClearAssert makes final(a), drops left(a) before the next rule can make also(a), and drops the
  // waiting right(a) before it can become wrong(a).
  Add("R", {"Assert(go(?x), ToSet(EngineCall(Split, ?x), Fact))", "ClearAssert(left(?x), final(?x))",
            "Assert(left(?x), also(?x))", "Assert(right(?x), wrong(?x))"});
  Engine("E", TEngineKind::MultipleResults, {"R"});
  EXPECT_EQ(Call("E", "go(a)"), TTexts{"final(a)"});
}

TEST_F(RewritingTest, CyclicRulesEndWhenNothingNewAppears) {
  Add("R", {"Assert(swap(?x, ?y), ToSet(swap(?y, ?x), Known))"});
  Engine("E", TEngineKind::MultipleResults, {"R"}, {"Known"});
  // swap(a, b) stores swap(b, a), which stores swap(a, b), which would store swap(b, a) again.
  // That one is already in Known, so nothing is queued and the run ends. The result is empty
  // because everything went to the named set.
  EXPECT_EQ(Call("E", "swap(a, b)"), TTexts{});
  EXPECT_EQ(Printed(Set("Known")), (TTexts{"swap(b, a)", "swap(a, b)"}));
  // A call that starts from a known fact runs no rule.
  Add("R", {"Assert(swap(a, b), never)"});
  EXPECT_EQ(Call("E", "swap(a, b)"), TTexts{});
}

TEST_F(RewritingTest, PreparationRunsTheFactsThroughTheRules) {
  Add("F", {"Equal(a, b)"});
  Add("R", {"Assert(Equal(?x, ?y), ToSet(Equal(?y, ?x), F))"});
  TMathEngDef& engine = Engine("E", TEngineKind::SingleResult, {"R"}, {"F"});
  // Prepare is not called here: asking for a fact prepares the engine on demand, and that derives
  // Equal(b, a) from the one fact given.
  EXPECT_TRUE(Engines.IsFact(*ParseExpr("Equal(b, a)"), ID("E")));
  EXPECT_EQ(engine.Prepared, 1);
  EXPECT_EQ(Printed(Set("F")), (TTexts{"Equal(a, b)", "Equal(b, a)"}));
  EXPECT_FALSE(Engines.IsFact(*ParseExpr("Equal(a, c)"), ID("E")));
  // An engine name that is not defined answers no instead of raising an error.
  EXPECT_FALSE(Engines.IsFact(*ParseExpr("Equal(a, b)"), ID("Missing")));
}

TEST_F(RewritingTest, PreparationStoresDerivedRulesAndFactsInternally) {
  Add("F", {"parent(ann, bob)"});
  // The two destinations are kinds and not set names: Rule and Fact send the derived items to sets
  // the engine owns. From parent(ann, bob) come the rule Assert(child(bob), ann) and the fact
  // person(ann).
  Add("R", {"Assert(parent(?x, ?y), ToSet(Assert(child(?y), ?x), Rule))",
            "Assert(parent(?x, ?y), ToSet(person(?x), Fact))"});
  TMathEngDef& engine = Engine("E", TEngineKind::SingleResult, {"R"}, {"F"});
  engine.Prepare();
  // One set was given and one was added for derived rules. The assertion stops the test here, as
  // SetAt(1) below depends on the second set.
  ASSERT_EQ(engine.RuleSets.Count(), 2);
  EXPECT_EQ(Printed(*engine.RuleSets.SetAt(1)), TTexts{"Assert(child(bob), ann)"});
  EXPECT_EQ(engine.RuleSets.SetAt(1)->NameID, NameList->InternalID);
  EXPECT_EQ(Printed(*engine.FactSets.FindSet(NameList->InternalID)), TTexts{"person(ann)"});
  // The derived rule works in calls; preparing again starts afresh.
  EXPECT_EQ(Call("E", "child(bob)"), TTexts{"ann"});
  engine.Prepare();
  // The count is 1 and not 2, because the rule derived by the first preparation is discarded
  // before it is derived again.
  EXPECT_EQ(engine.RuleSets.SetAt(1)->Count(), 1);
}

TEST_F(RewritingTest, AnInterruptedPreparationIsDoneAgainLater) {
  Add("F", {"Equal(a, b)"});
  Add("R", {"Assert(Equal(?x, ?y), ToSet(Equal(?y, ?x), F))"});
  TMathEngDef& engine = Engine("E", TEngineKind::SingleResult, {"R"}, {"F"});
  {
    // The block limits the scripted key press to the first preparation, so the one that IsFact
    // starts later runs without it.
    test::TScriptedYield yield;
    yield.PressEscape();
    Messages.Answer(TMsgButton::Yes);
    engine.Prepare();
  }
  EXPECT_EQ(Messages.Only().Text, "Cancel calculation?");
  // A cancelled preparation must not count as done, and nothing may stay queued, or the next
  // attempt would start with leftovers.
  EXPECT_EQ(engine.Prepared, 0);
  EXPECT_EQ(engine.Queue->Count(), 0);
  // The run is reset after the cancellation before the engine is asked again. Since Prepared is
  // still 0, IsFact then prepares from the start.
  Engines.ResetRun();
  EXPECT_TRUE(Engines.IsFact(*ParseExpr("Equal(b, a)"), ID("E")));
  EXPECT_EQ(engine.Prepared, 1);
}

TEST_F(RewritingTest, APreparationThatAsksItsOwnEngineUsesWhatItHasSoFar) {
  Add("F", {"p(a)", "q(b)"});
  Add("R", {"Assert(p(?x), ToSet(EngineCall(Fetch, Comma(q(?x), E)), Found))",
            "Assert(q(?x), ToSet(EngineCall(E, r(?x)), Found))", "Assert(r(?x), s(?x))"});
  // The engine is called from its own rules while it prepares. For q(b) the inner call of E on
  // r(b) gives s(b), which is stored in Found. For p(a) the fetch of q(a) finds no such fact and
  // stores nothing.
  TMathEngDef& engine = Engine("E", TEngineKind::SingleResult, {"R"}, {"F"});
  engine.Prepare();
  EXPECT_EQ(engine.Prepared, 1);
  EXPECT_TRUE(Messages.Messages().empty());
  // q(a) is no fact; the call of E during its own preparation ran on the
  // sets as they were.
  EXPECT_EQ(Printed(*engine.FactSets.FindSet(ID("Found"))), TTexts{"s(b)"});
  // The set belongs to the engine: preparing again derives it afresh.
  Set("F").Clear();
  Add("F", {"q(c)"});
  engine.Prepare();
  EXPECT_EQ(Printed(*engine.FactSets.FindSet(ID("Found"))), TTexts{"s(c)"});
}

TEST_F(RewritingTest, FetchAsksTheShowEngineOrTheOneNamed) {
  Add("Shown", {"known(a)", "general(?y)"});
  Add("Other", {"other(a)"});
  Engine("Show", TEngineKind::SingleResult, {}, {"Shown"});
  Engine("OtherFacts", TEngineKind::SingleResult, {}, {"Other"});
  // The first rule gives Fetch only the question, so the engine called Show answers. The second
  // adds an engine name after the comma, and its EngCallDef falls back on the argument when
  // nothing is found.
  Add("R",
      {"Assert(ask(?x), EngineCall(Fetch, ?x))", "Assert(askOther(?x), EngCallDef(Fetch, Comma(?x, OtherFacts)))"});
  Engine("E", TEngineKind::MultipleResults, {"R"});
  EXPECT_EQ(Call("E", "ask(known(a))"), TTexts{"known(a)"});
  // The fact is the pattern general(?y), yet the answer is the question as asked, general(b).
  EXPECT_EQ(Call("E", "ask(general(b))"), TTexts{"general(b)"});
  EXPECT_EQ(Call("E", "ask(known(b))"), TTexts{});
  EXPECT_EQ(Call("E", "askOther(other(a))"), TTexts{"other(a)"});
  // OtherFacts does not hold known(a), so the default applies. The default is the whole argument,
  // engine name included.
  EXPECT_EQ(Call("E", "askOther(known(a))"), TTexts{"Comma(known(a), OtherFacts)"});
}

TEST_F(RewritingTest, UsingAddsTemporarySetsToTheEngineCalledDirectly) {
  Add("Extra", {"Assert(b, fromUsing)"});
  Add("InnerRules", {"Assert(a, fromInner)", "Assert(q(?x), done(?x))"});
  Engine("Inner", TEngineKind::SingleResult, {"InnerRules"});
  // SetList(Rule, Extra) lists a rule set of the calling engine, which is why E has Extra among
  // its own sets below.
  Add("R", {"Assert(use(?x), UsingRules(EngineCall(Inner, ?x), SetList(Rule, Extra)))",
            "Assert(deep(?x), UsingRules(f(EngineCall(Inner, ?x)), SetList(Rule, Extra)))",
            "Assert(try(?x), UsingFacts(EngCallDef(Inner, q(?x)), q(a)))"});
  Engine("E", TEngineKind::MultipleResults, {"R", "Extra"});
  EXPECT_EQ(Call("E", "use(a)"), TTexts{"fromInner"});
  EXPECT_EQ(Call("E", "use(b)"), TTexts{"fromUsing"});
  // Engine calls nested deeper inside run without the temporary sets.
  EXPECT_EQ(Call("E", "deep(b)"), TTexts{});
  // A temporary fact the call starts from: no rule runs.
  EXPECT_EQ(Call("E", "try(a)"), TTexts{"q(a)"});
  // q(b) is not the temporary fact q(a), so the rules of Inner run as usual and give done(b).
  EXPECT_EQ(Call("E", "try(b)"), TTexts{"done(b)"});
}

TEST_F(RewritingTest, UsingWithoutItsListIsAnErrorThatEndsTheRun) {
  Add("R", {"Assert(bad(?x), UsingRules(?x))"});
  Engine("E", TEngineKind::SingleResult, {"R"});
  // With details on, the failing run has records open when the error is thrown, so the last check
  // can show that they were closed.
  DetailRecorder->SetEnabled(true);
  TNodePtr expr = ParseExpr("bad(a)");
  try {
    Engines.ApplyEngine(*expr, ID("E"));
    ADD_FAILURE() << "no error";
  } catch (const Exception& error) {
    EXPECT_STREQ(error.what(), "Illegal parameters in Using object");
  }
  // The error leaves the argument as it was, and the run state, the call depth and the detail
  // records all return to rest, so the next call can start normally.
  EXPECT_EQ(PrintExpr(*expr), "bad(a)");
  EXPECT_FALSE(Engines.Running());
  EXPECT_EQ(Engines.CallDepth, 0);
  EXPECT_EQ(DetailRecorder->OpenCount(), 0);
}

TEST_F(RewritingTest, WithAsksTheWithEngine) {
  Add("Conditions", {"Assert(pos(1), true)"});
  Engine("With", TEngineKind::SingleResult, {"Conditions"});
  // The condition pos(?x) is put to the engine named With. It turns pos(1) into true, so f(1)
  // fires; pos(2) matches none of its rules, so f(2) gives nothing.
  Add("R", {"Assert(With(f(?x), pos(?x)), yes(?x))"});
  Engine("E", TEngineKind::SingleResult, {"R"});
  EXPECT_EQ(Call("E", "f(1)"), TTexts{"yes(1)"});
  EXPECT_EQ(Call("E", "f(2)"), TTexts{});
}

}  // namespace
}  // namespace tavlin
