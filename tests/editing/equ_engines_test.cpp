/*
 * Runs rule engines on the highlighted node: by key, while typing, by name as from the menu, and
 * on leaving an edited equation. The document uses the rules in Script. A single result replaces
 * the node at once, while several open a choice list, which stays pending until Choose,
 * ChoiceDismissed or another key ends it. A pending choice already holds its undo step, so the
 * tests count steps and compare stored bytes to see that a run without effect leaves none.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "display/set_obj.h"
#include "editing/eng_call_info.h"
#include "editing/equ_fixtures.h"
#include "display/math_name_list.h"
#include "engines/rule_script.h"

namespace tavlin::test {
namespace {

// '+' puts a placeholder beside the node, Ctrl+B offers two wrappings,
// Ctrl+Shift+S simplifies, and "Auto" wraps once more in w what w holds.
const char* const Script =
    "Plus: Assert(?u, Add(?u, DefBox))\n"
    "engine Plus single rules=Plus key=+\n"
    "Two: Assert(?u, f(?u))\n"
    "Two: Assert(?u, g(?u))\n"
    "engine Both multiple rules=Two key=Ctrl+B\n"
    "Algebra: Assert(Add(?u, 0), ?u)\n"
    "engine Simplify rebuild rules=Algebra key=Ctrl+Shift+S\n"
    "Wrap: Assert(w(?u), w(w(?u)))\n"
    "engine Auto single rules=Wrap\n";

class EquEnginesTest : public TEquationTest {
protected:
  void SetUp() override {
    TEquationTest::SetUp();
    Open(Script);
  }
  // A key bound to engines, as the window passes it.
  bool Engine(const char* keystroke) { return Equ->EngineKey(KeystrokeFromText(keystroke), 0); }
};

TEST_F(EquEnginesTest, OneResultReplacesTheNodeAndTheHighlightGoesToItsPlaceholder) {
  Edit("DefBox");
  // The Plus rule binds ?u to the highlighted DefBox, giving Add(DefBox, DefBox); the highlight
  // then goes to the first placeholder, slot 1. Below, x fills it, the arrow goes on to slot 2 and
  // 3 fills that.
  Keys("+");
  EXPECT_EQ(EquationText(), "Add(DefBox, DefBox)");
  EXPECT_EQ(Equ->Current, Equ->Equation->GetParamSlot(1));
  Keys("x<R>3");
  EXPECT_EQ(EquationText(), "Add(x, 3)");
}

TEST_F(EquEnginesTest, ASymbolAfterANameOffersTheEnginesResultAndTheLongerName) {
  Edit("DefBox");
  std::vector<std::string> offered;
  View.WhenChoiceList([&](const TSetObj& results) {
    for (int i = 0; i < results.Count(); ++i) offered.push_back(PrintExpr(*static_cast<TMathOnlyObj*>(results.At(i))));
    // Chosen from within the callback, while the list is being opened, so Keys returns with the
    // choice already made.
    Equ->Choose(*static_cast<const TMathOnlyObj*>(results.At(0)));
  });
  Keys("x+");
  EXPECT_EQ(offered, (std::vector<std::string>{"Add(x, DefBox)", "\"x+\""}));
  EXPECT_EQ(EquationText(), "Add(x, DefBox)");
  EXPECT_EQ(Equ->Current, Equ->Equation->GetParamSlot(2)) << "the first placeholder of the choice";
}

TEST_F(EquEnginesTest, ARuleFiresOnAnEquationTypedKeyByKey) {
  Edit("DefBox");
  // The plus makes the sum, y fills slot 1, 0 fills slot 2, and the up arrow highlights the whole
  // Add. Without that last step the rule for Add(?u, 0) would be tried on the 0 alone.
  Keys("+y<R>0<U>");
  ASSERT_EQ(EquationText(), "Add(y, 0)");
  EXPECT_TRUE(Engine("Ctrl+Shift+S"));
  EXPECT_EQ(EquationText(), "y");
}

TEST_F(EquEnginesTest, AnEngineFromTheMenuRunsOnTheNodeAsOneStep) {
  Edit("Mult(x, Add(z, 0))", {2});
  TMathEngList& engines = *Record->Engines;
  const TBytes before = Stored();
  // Simplify is named directly instead of found by its key; it turns the highlighted Add(z, 0)
  // into z.
  TEngCallInfo simplify(NameList->GetID("Simplify"), engines);
  EXPECT_TRUE(Equ->RunEngines(simplify));
  EXPECT_EQ(EquationText(), "Mult(x, z)");
  EditUndo();
  EXPECT_TRUE(SameBytes(Stored(), before));
  // Nothing to simplify: no step is left behind.
  Keys("<L>");
  // The undo brought Add(z, 0) back, and the left arrow went to x, which no Algebra rule matches.
  // The count is taken here so that only the second run is measured.
  const int undo = UndoCount();
  TEngCallInfo again(NameList->GetID("Simplify"), engines);
  EXPECT_FALSE(Equ->RunEngines(again));
  EXPECT_EQ(UndoCount(), undo);
}

TEST_F(EquEnginesTest, TwoResultsOpenTheChoiceListAndWaitForTheChoice) {
  Edit("Add(x, y)", {1});
  const TBytes before = Stored();
  TNodePtr picked;
  View.WhenChoiceList([&](const TSetObj& results) {
    ASSERT_EQ(results.Count(), 2);
    // Copied, so that the choice made later does not depend on how long the list keeps its set.
    // Index 1 is the second Two rule, hence g(x).
    picked = TMathOnlyObj::Duplicate(*static_cast<const TMathOnlyObj*>(results.At(1)));
  });
  EXPECT_TRUE(Engine("Ctrl+B"));
  ASSERT_EQ(View.Calls().size(), 1u);
  // Only the start of the entry is compared: two results, whatever place follows "under".
  EXPECT_EQ(View.Calls()[0].rfind("OpenChoiceList 2 under ", 0), 0u) << View.Calls()[0];
  EXPECT_EQ(EquationText(), "Add(x, y)");
  EXPECT_TRUE(Equ->ChoicePending());
  EXPECT_TRUE(SameBytes(Stored(), before)) << "nothing changes until the choice";
  ASSERT_NE(picked, nullptr);
  Equ->Choose(*picked);
  EXPECT_EQ(EquationText(), "Add(g(x), y)");
  EXPECT_FALSE(Equ->ChoicePending());
  // The engine key and the choice are one step.
  EditUndo();
  EXPECT_TRUE(SameBytes(Stored(), before));
}

TEST_F(EquEnginesTest, ADismissedChoiceListLeavesNoStep) {
  Edit("Add(x, y)", {1});
  const int undo = UndoCount();
  ASSERT_TRUE(Engine("Ctrl+B"));
  EXPECT_GT(UndoCount(), undo) << "the step waits for the choice";
  Equ->ChoiceDismissed();
  EXPECT_EQ(UndoCount(), undo);
  EXPECT_FALSE(Equ->ChoicePending());
  // An arrow key closes a list that is open in the same way.
  ASSERT_TRUE(Engine("Ctrl+B"));
  // The arrow still does its own work after closing the list: the highlight goes from x to y.
  Keys("<R>");
  EXPECT_EQ(UndoCount(), undo);
  EXPECT_EQ(EquationText(), "Add(x, y)");
  EXPECT_EQ(CurrentText(), "y");
}

TEST_F(EquEnginesTest, AChooserThatPicksAtOnceReplacesTheNode) {
  Edit("Add(x, y)", {2});
  View.WhenChoiceList([&](const TSetObj& results) { Equ->Choose(*static_cast<const TMathOnlyObj*>(results.At(0))); });
  EXPECT_TRUE(Engine("Ctrl+B"));
  EXPECT_EQ(EquationText(), "Add(x, f(y))");
  EXPECT_FALSE(Equ->ChoicePending());
}

TEST_F(EquEnginesTest, AChoiceAfterTheEquationChangedOrWentChangesNothing) {
  // A choice list outlives what it was opened for when the user goes on
  // typing or deletes the equation first: the late choice must neither
  // apply to another node nor reach a freed one.
  Edit("Add(x, y)", {1});
  TNodePtr picked;
  View.WhenChoiceList([&](const TSetObj& results) {
    picked = TMathOnlyObj::Duplicate(*static_cast<const TMathOnlyObj*>(results.At(0)));
  });
  ASSERT_TRUE(Engine("Ctrl+B"));
  Keys("<DEL>");
  ASSERT_EQ(EquationText(), "Add(DefBox, y)");
  ASSERT_NE(picked, nullptr);
  // The list was opened for x, and the slot now holds a placeholder, so f(x) must not land there.
  Equ->Choose(*picked);
  EXPECT_EQ(EquationText(), "Add(DefBox, y)");

  ASSERT_TRUE(Engine("Ctrl+B"));
  // Up to the whole equation, then Delete, which takes it out of the document while the second
  // choice is still pending.
  Keys("<U><DEL>");
  ASSERT_EQ(Document->GetCount(), 0);
  Equ->Choose(*picked);
  EXPECT_EQ(Document->GetCount(), 0);
}

TEST_F(EquEnginesTest, AnEngineResultBeyondTheDepthBudgetBeepsAndIsRefused) {
  std::string deep = "DefBox";
  // DefBox alone counts as depth 1, so the loop starts at 1; a limit of 3 would give
  // Neg(Neg(DefBox)).
  for (int i = 1; i < MaxExprDepth; ++i) deep = "Neg(" + deep + ")";
  TMathObj* equation = Edit(deep);
  ASSERT_EQ(equation->Depth(), MaxExprDepth);
  Keys("<BS>");
  ASSERT_EQ(CurrentText(), "DefBox") << "the deepest leaf";
  const TBytes before = Stored();
  const int undo = UndoCount();
  TCountedBeeps beeps;
  // Add(DefBox, DefBox) in place of the deepest leaf would be one level too deep.
  Keys("+");
  EXPECT_EQ(beeps.Count(), 1);
  EXPECT_EQ(equation->Depth(), MaxExprDepth);
  EXPECT_TRUE(SameBytes(Stored(), before));
  EXPECT_EQ(UndoCount(), undo);
}

TEST_F(EquEnginesTest, AutoRunsOnceOnLeavingAnEditedEquation) {
  // A shared setting, which the fixture's TearDown switches off again for the tests that follow.
  EngineOptions->UseAutoRules = true;
  Edit("w(DefBox)", {1});
  Keys("x");
  EXPECT_EQ(EquationText(), "w(x)") << "typing runs no engine";
  Keys("<ESC>");
  // Wrapped once only, although w(w(x)) matches the Wrap rule again.
  EXPECT_EQ(Text(Document->At<TMathObj>(0)), "w(w(x))");
  EXPECT_EQ(std::count(View.Calls().begin(), View.Calls().end(), "RefreshDetails"), 1);
}

TEST_F(EquEnginesTest, LeavingAnUnchangedEquationRunsNoAuto) {
  EngineOptions->UseAutoRules = true;
  Edit("w(x)", {1});
  // Moves up and back down without editing. Since w(x) matches the Wrap rule, the unchanged text
  // shows that Auto did not run.
  Keys("<U><D><ESC>");
  EXPECT_EQ(Text(Document->At<TMathObj>(0)), "w(x)");
  EXPECT_TRUE(View.Calls().empty());
}

TEST_F(EquEnginesTest, WithoutAutomaticRulesLeavingRunsNothing) {
  Edit("w(DefBox)", {1});
  Keys("x<ESC>");
  EXPECT_EQ(Text(Document->At<TMathObj>(0)), "w(x)");
}

TEST_F(EquEnginesTest, TypingALetterAfterANameExtendsItThroughTheEngines) {
  Edit("Add(DefBox, y)", {1});
  // The a replaces the placeholder, and the b then makes the name ab within the same node.
  Keys("ab");
  EXPECT_EQ(EquationText(), "Add(ab, y)");
  EXPECT_EQ(CurrentText(), "ab");
  // One step per key: undo takes the b, then the a.
  EditUndo();
  EXPECT_EQ(Text(Document->At<TMathObj>(0)), "Add(a, y)");
  EditUndo();
  EXPECT_EQ(Text(Document->At<TMathObj>(0)), "Add(DefBox, y)");
}

}  // namespace
}  // namespace tavlin::test
