/*
 * Feeds scripted keystrokes to the equation editor and checks the equation text, the highlighted
 * node, the beeps and the undo history that result. Each test calls Open(), places an equation
 * with Edit() or AddEquation() and then drives it mostly through Keys(). EquationText() and
 * CurrentText() read the outcome as text, while Stored() snapshots taken before and after an
 * action show whether the document itself changed. Two parameterized suites share one case type:
 * one checks text and highlight, the other checks undo and redo.
 */
#include <gtest/gtest.h>

#include "editing/equ_fixtures.h"
#include "math/math_const_obj.h"

namespace tavlin::test {
namespace {

// ---------------------------------------------------------------------------
// Keystrokes without engines: typing, erasing, moving

struct TKeysCase {
  const char* Start;       // the equation, in the text notation
  // Slots count from 1 and an empty path means the whole equation: in "Add(x, 12)" the path {2}
  // highlights 12.
  std::vector<int> Path;   // the node highlighted at the start
  // Plain characters are typed as they stand and a name in angle brackets is one key, with S-, C-
  // or A- in front for a modifier: "x<R>7" is three keystrokes.
  const char* Keys;
  const char* Equation;    // afterwards
  // The undo suite never reads this field, so its cases leave it empty.
  const char* Current;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TKeysCase; without it a failing case would be reported as raw bytes.
std::ostream& operator<<(std::ostream& out, const TKeysCase& c) {
  return out << c.Start << " + " << c.Keys;
}

// Serves both TEST_P and TEST_F tests. GetParam() may be called in the TEST_P ones alone, since a
// TEST_F test has no parameter set and GoogleTest aborts on the call.
class EquKeysTest : public TEquationTest, public ::testing::WithParamInterface<TKeysCase> {};

TEST_P(EquKeysTest, KeysGiveTheEquationAndTheHighlightedNode) {
  const TKeysCase& c = GetParam();
  Open();
  Edit(c.Start, c.Path);
  Keys(c.Keys);
  EXPECT_EQ(EquationText(), c.Equation);
  EXPECT_EQ(CurrentText(), c.Current);
  // Holds for every row, so a case whose keys leave or delete the equation does not belong in this
  // table and needs a test of its own.
  EXPECT_EQ(Equ->Mode, THighlightMode::Equation);
}

INSTANTIATE_TEST_SUITE_P(
    Table, EquKeysTest,
    ::testing::Values(
        // A placeholder takes a letter as a name and a digit as a number.
        TKeysCase{"DefBox", {}, "x", "x", "x"}, TKeysCase{"DefBox", {}, "3", "3", "3"},
        TKeysCase{"DefBox", {}, "25", "25", "25"}, TKeysCase{"DefBox", {}, "2.5", "2.5", "2.5"},
        TKeysCase{"DefBox", {}, ".5", "0.5", "0.5"},
        // A number takes digits only: the letter goes to the engines,
        // which have nothing for it.
        TKeysCase{"DefBox", {}, "2x", "2", "2"},
        // Neither a symbol without an engine.
        TKeysCase{"DefBox", {}, "+", "DefBox", "DefBox"},
        // Typing into the slots of a notation, moving among them.
        TKeysCase{"Add(DefBox, DefBox)", {1}, "x<R>7", "Add(x, 7)", "7"},
        TKeysCase{"Add(DefBox, DefBox)", {1}, "x<R><R>", "Add(x, DefBox)", "x"},
        TKeysCase{"Add(DefBox, DefBox)", {2}, "<L>y", "Add(y, DefBox)", "y"},
        TKeysCase{"Add(x, y)", {2}, "<U>", "Add(x, y)", "Add(x, y)"},
        TKeysCase{"Add(x, Mult(y, z))", {}, "<D><R><D><R>", "Add(x, Mult(y, z))", "z"},
        TKeysCase{"Add(x, y)", {1}, "<D>", "Add(x, y)", "x"},
        // The Backspace chain: ab, a, the placeholder, which stays.
        TKeysCase{"Add(ab, y)", {1}, "<BS>", "Add(a, y)", "a"},
        TKeysCase{"Add(ab, y)", {1}, "<BS><BS>", "Add(DefBox, y)", "DefBox"},
        TKeysCase{"Add(ab, y)", {1}, "<BS><BS><BS>", "Add(DefBox, y)", "DefBox"},
        TKeysCase{"Add(x, 12)", {2}, "<BS>", "Add(x, 1)", "1"},
        TKeysCase{"Add(x, 12)", {2}, "<BS><BS>", "Add(x, DefBox)", "DefBox"},
        // Backspace on a node with parameters descends to its last leaf.
        TKeysCase{"Add(x, Mult(y, z))", {}, "<BS>", "Add(x, Mult(y, z))", "z"},
        // Delete puts the placeholder in place of a part.
        TKeysCase{"Add(x, Mult(y, z))", {2}, "<DEL>", "Add(x, DefBox)", "DefBox"},
        TKeysCase{"Add(x, Mult(y, z))", {2}, "<DEL>9", "Add(x, 9)", "9"},
        // Shift with an arrow does nothing here.
        TKeysCase{"Add(x, y)", {1}, "<S-L>", "Add(x, y)", "x"}));

TEST_F(EquKeysTest, ANameTakesTheParamStyleAndANumberTheSymbolsStyle) {
  Open();
  TMathObj* equation = Edit("Add(DefBox, DefBox)", {1});
  Keys("x<R>3");
  EXPECT_EQ(equation->GetParamSlot(1)->Style->GetName(), "Param");
  EXPECT_EQ(equation->GetParamSlot(2)->Style->GetName(), "Symbols");
  // Compares addresses, so a style that merely has the same name, such as a copy, would fail here.
  EXPECT_EQ(equation->GetParamSlot(1)->Style, &Document->GetStyles().ParamStyle()) << "the document's own";
}

// A matrix whose elements hold the selection types into each of them.
TEST_F(EquKeysTest, AMatrixPassesTheCharacterToEveryHighlightedElement) {
  Open();
  TMathObj* equation = AddEquation("[[DefBox, DefBox], [DefBox, 4]]");
  auto* matrix = dynamic_cast<TMatrixPart*>(equation->GetMatrix());
  ASSERT_NE(matrix, nullptr);
  int n = 0;
  matrix->ForEachElement([&](TMathObj& element) {
    // The counter runs over all elements and skips the second one visited, leaving three of the
    // four highlighted. The expected text shows that the skipped one is the right-hand box of the
    // first row.
    if (n++ != 1) element.Select();
  });
  Equ->SetSelection(THighlightMode::Equation, equation);
  // The highlighted elements are not Current themselves; the node holding the matrix is, and the
  // keys reach the elements through it.
  ASSERT_EQ(Equ->Current, equation);
  Keys("7");
  // The same key acts on each element by its content: the two highlighted boxes become 7, the 4
  // grows to 47, and the box left out stays a placeholder.
  EXPECT_EQ(EquationText(), "[[7, DefBox], [7, 47]]");
  EXPECT_EQ(Equ->GetStatusText(), "Num") << "the name the highlighted elements share";
  // No element takes a letter: the placeholders became numbers.
  const int before = UndoCount();
  Keys("q");
  EXPECT_EQ(EquationText(), "[[7, DefBox], [7, 47]]");
  EXPECT_EQ(UndoCount(), before);
}

TEST_F(EquKeysTest, KeysAmongMatrixElementsKeepTheMatrixAndHomeTakesTheEquation) {
  Open();
  TMathObj* equation = AddEquation("Add(x, [[1, 2], [3, 4]])");
  TMathObj* holder = equation->GetParamSlot(2);
  TMathObj* first = nullptr;
  dynamic_cast<TMatrixPart*>(holder->GetMatrix())->ForEachElement([&](TMathObj& element) {
    // Keeps the first element visited and ignores the later ones, so the test starts from the 1.
    if (!first) first = &element;
  });
  first->Select();
  Equ->SetSelection(THighlightMode::Equation, equation);
  // Current is the second slot of Add, which holds the matrix, and neither the element nor the
  // whole equation.
  ASSERT_EQ(Equ->Current, holder);
  Keys("<C-R>");
  // Moving between elements changes their Selected states while Current stays on the holder, so
  // the move has to be checked on the element itself.
  EXPECT_EQ(Equ->Current, holder);
  EXPECT_EQ(Equ->GetStatusText(), "Num");
  EXPECT_FALSE(first->HasState(TDisplayState::Selected)) << "the highlight went to the next element";
  Keys("<HOME>");
  EXPECT_EQ(Equ->Current, equation);
  EXPECT_TRUE(Equ->HasEquationSelected());
}

// ---------------------------------------------------------------------------
// The decimal separator of the user's locale

class EquLocaleTest : public TEquationTest {
protected:
  void TearDown() override {
    // Clears the locale a test has set, before the base class tears down, so that it does not
    // carry over into later tests.
    SetUserLocale(std::nullopt);
    TEquationTest::TearDown();
  }
};

TEST_F(EquLocaleTest, TheLocalesSeparatorBuildsOneNumberAndAPeriodIsRefused) {
  SetUserLocale(QLocale(QLocale::German, QLocale::Germany));
  Open();
  TMathObj* equation = Edit("DefBox");
  Keys("2,5");
  // The comma is what the user types; the text notation writes the same number with a period under
  // either locale.
  EXPECT_EQ(EquationText(), "2.5");
  // Uses the pointer obtained before typing, so it also checks that the placeholder turned into a
  // number in place and was not swapped for another node.
  ASSERT_NE(equation->GetNumber(), nullptr);
  // Under a comma the period is no number character: it goes to the
  // engines, which have nothing for it, and leaves no undo step.
  const int before = UndoCount();
  Keys(".");
  EXPECT_EQ(EquationText(), "2.5");
  EXPECT_EQ(UndoCount(), before);
}

TEST_F(EquKeysTest, ADigitANumberRefusesBeepsOnceAndLeavesNoStep) {
  Open();
  Edit("DefBox");
  // A number takes up to 18 characters.
  Keys(std::string(18, '1'));
  // Taken after the 18 accepted digits, so the comparisons below concern the refused nineteenth
  // alone.
  const TBytes before = Stored();
  const int undo = UndoCount();
  // Created after the number is full, so it counts beeps from the one extra digit.
  TCountedBeeps beeps;
  Keys("1");
  EXPECT_EQ(beeps.Count(), 1) << "the number's beep, not one more from the engines";
  EXPECT_TRUE(SameBytes(Stored(), before));
  EXPECT_EQ(UndoCount(), undo);
}

TEST_F(EquLocaleTest, APeriodStartsANumberUnderAPeriodLocale) {
  SetUserLocale(QLocale(QLocale::English, QLocale::UnitedStates));
  Open();
  Edit("Add(DefBox, x)", {1});
  Keys(".25");
  EXPECT_EQ(EquationText(), "Add(0.25, x)");
  // The mirror of the German case: here the comma is the character that leaves the number as it
  // was.
  Keys(",");
  EXPECT_EQ(EquationText(), "Add(0.25, x)");
}

// ---------------------------------------------------------------------------
// Names: extended one letter at a time, at most 30 letters

TEST_F(EquKeysTest, ANameEndsAtThirtyLettersWithABeep) {
  Open();
  Edit("DefBox");
  TCountedBeeps beeps;
  const std::string thirty(30, 'q');
  Keys(thirty);
  EXPECT_EQ(EquationText(), thirty);
  // The counter has run since before the first letter, so this shows that the thirtieth is still
  // accepted silently; the beep counted further down belongs to the thirty-first.
  EXPECT_EQ(beeps.Count(), 0);
  const int before = UndoCount();
  Keys("r");
  EXPECT_EQ(EquationText(), thirty);
  EXPECT_EQ(beeps.Count(), 1);
  EXPECT_EQ(UndoCount(), before);
}

// ---------------------------------------------------------------------------
// Leaving the equation and deleting it

TEST_F(EquKeysTest, BackspaceOnAnEmptyEquationDeletesItAndUndoBringsItBack) {
  Open();
  AddText(0, "above");
  // The placeholder is the entire equation here. In a slot of a larger equation Backspace leaves
  // it standing, but with nothing around it the whole object goes.
  TMathObj* equation = Edit("DefBox");
  const TBytes before = Stored();
  const int count = Document->GetCount();
  Keys("<BS>");
  EXPECT_EQ(Document->GetCount(), count - 1);
  EXPECT_EQ(Equ->Mode, THighlightMode::Caret);
  EXPECT_EQ(Equ->Equation, nullptr);
  EXPECT_EQ(Document->IndexOf(equation), -1);
  EditUndo();
  EXPECT_EQ(Document->GetCount(), count);
  EXPECT_TRUE(SameBytes(Stored(), before));
}

TEST_F(EquKeysTest, DeleteOnTheWholeEquationRemovesItAsOneStep) {
  Open();
  Edit("Add(x, y)");
  const TBytes before = Stored();
  Keys("<DEL>");
  EXPECT_EQ(Document->GetCount(), 0);
  EXPECT_EQ(Equ->Mode, THighlightMode::Caret);
  ASSERT_FALSE(Document->UndoStack->IsEmpty());
  EXPECT_EQ(Document->UndoStack->At(0)->Action, uaDeleteBlock);
  EditUndo();
  EXPECT_TRUE(SameBytes(Stored(), before));
  // One EditUndo() emptied the stack, which proves that the deletion was recorded as a single
  // step.
  EXPECT_TRUE(Document->UndoStack->IsEmpty());
  EditRedo();
  EXPECT_EQ(Document->GetCount(), 0);
}

TEST_F(EquKeysTest, AltBackspaceBeepsAndChangesNothing) {
  Open();
  Edit("Add(ab, y)", {1});
  const TBytes before = Stored();
  TCountedBeeps beeps;
  Keys("<A-BS>");
  EXPECT_EQ(beeps.Count(), 1);
  EXPECT_TRUE(SameBytes(Stored(), before));
  EXPECT_TRUE(Document->UndoStack->IsEmpty());
  EXPECT_EQ(CurrentText(), "ab");
}

TEST_F(EquKeysTest, EscapeLeavesTheEquationForTheCaret) {
  Open();
  TMathObj* equation = Edit("Add(x, y)", {1});
  EXPECT_FALSE(Caret.Wanted) << "the highlighted node is the caret";
  Keys("<ESC>");
  EXPECT_TRUE(Caret.Wanted);
  EXPECT_EQ(Equ->Mode, THighlightMode::Caret);
  EXPECT_EQ(Equ->Equation, nullptr);
  EXPECT_FALSE(equation->HasState(TDisplayState::Selected));
}

TEST_F(EquKeysTest, CtrlDownAndUpMoveToTheNextAndPreviousEquation) {
  Open();
  TMathObj* first = AddEquation("x", 102);
  TMathObj* second = AddEquation("y", 306);
  Equ->SetSelection(THighlightMode::Equation, first);
  Keys("<C-D>");
  EXPECT_EQ(Equ->Mode, THighlightMode::Equation);
  EXPECT_EQ(Equ->Equation, second);
  EXPECT_FALSE(first->HasState(TDisplayState::Selected));
  Keys("<C-U>");
  EXPECT_EQ(Equ->Equation, first);
}

TEST_F(EquKeysTest, ASavedSelectionOfAnEquationSinceFreedIsNotTaken) {
  Open();
  TMathObj* equation = Edit("Add(x, y)", {1});
  // The clone still refers to the equation after the live selection has left it, which sets up the
  // stale reference tested below.
  std::unique_ptr<TDisplayObj> saved = Equ->CloneMe();
  Keys("<ESC>");
  // Gone for good: no undo record holds it.
  Document->UndoStack.reset();
  // DeleteObject() hands ownership to the caller, so resetting the pointer on the next line really
  // destroys the equation.
  std::unique_ptr<TDisplayObj> gone = Document->DeleteObject(equation, 0, uaNone, TInsertMode::Plain);
  gone.reset();
  // The saved selection now names a destroyed object, so Assign() has to notice that without
  // relying on the old pointer being valid; both pointers are expected to come out null.
  Equ->Assign(static_cast<const TBaseHighlightObj&>(*saved));
  EXPECT_EQ(Equ->Equation, nullptr);
  EXPECT_EQ(Equ->Current, nullptr);
}

// ---------------------------------------------------------------------------
// Undo

TEST_F(EquKeysTest, ArrowsLeaveNoUndoEntries) {
  Open();
  Edit("Add(x, Mult(y, z))", {1});
  const int before = UndoCount();
  // Visits Mult, y, z, y, Mult, Add and finally x: right and left go between siblings, down to the
  // first operand, up to the parent.
  Keys("<R><D><R><L><U><U><D>");
  EXPECT_EQ(CurrentText(), "x");
  EXPECT_EQ(UndoCount(), before);
}

// Each edit is one step: undo gives the bytes before it, redo those after.
class EquUndoTest : public TEquationTest, public ::testing::WithParamInterface<TKeysCase> {};

TEST_P(EquUndoTest, TheEditUndoesAndRedoesToTheSameBytes) {
  const TKeysCase& c = GetParam();
  Open();
  Edit(c.Start, c.Path);
  const TBytes before = Stored();
  Keys(c.Keys);
  // Fatal on a mismatch, because undo and redo of a wrong edit would say nothing about the case.
  ASSERT_EQ(EquationText(), c.Equation);
  const TBytes after = Stored();
  EditUndo();
  EXPECT_TRUE(SameBytes(Stored(), before));
  EditRedo();
  EXPECT_TRUE(SameBytes(Stored(), after));
}

TEST_F(EquKeysTest, ARunOfEditsUndoesToTheStartAndRedoesToTheEnd) {
  Open();
  Edit("Add(DefBox, Mult(y, ab))", {1});
  const TBytes start = Stored();
  // After x the highlight goes over Mult and y to ab. Whatever the 7 and the two Backspaces leave
  // there is discarded: <U> returns to Mult, <DEL> puts a placeholder in its place and 4 fills it.
  Keys("x<R><D><R>7<BS><BS><U><DEL>4");
  ASSERT_EQ(EquationText(), "Add(x, 4)");
  const TBytes end = Stored();
  while (!Document->UndoStack->IsEmpty()) EditUndo();
  EXPECT_TRUE(SameBytes(Stored(), start));
  while (!Document->RedoStack->IsEmpty()) EditRedo();
  EXPECT_TRUE(SameBytes(Stored(), end));
}

// Each case may make just one edit, since the test undoes once. In the "<R><L>3" case the arrows
// must add no step, or that single undo would not reach the starting bytes.
INSTANTIATE_TEST_SUITE_P(Table, EquUndoTest,
                         ::testing::Values(TKeysCase{"Add(DefBox, y)", {1}, "x", "Add(x, y)", ""},
                                           TKeysCase{"Add(DefBox, y)", {1}, "<R><L>3", "Add(3, y)", ""},
                                           TKeysCase{"Add(x, 12)", {2}, "5", "Add(x, 125)", ""},
                                           TKeysCase{"Add(ab, y)", {1}, "<BS>", "Add(a, y)", ""},
                                           TKeysCase{"Add(ab, y)", {1}, "c", "Add(abc, y)", ""},
                                           TKeysCase{"Add(x, Mult(y, z))", {2}, "<DEL>", "Add(x, DefBox)", ""}));

// ---------------------------------------------------------------------------
// Queries, copying and cutting

TEST_F(EquKeysTest, QueriesFollowTheHighlightedNode) {
  Open();
  TMathObj* equation = Edit("Add(DefBox, Mult(y, z))", {1});
  EXPECT_TRUE(Equ->HasSelection());
  EXPECT_FALSE(Equ->HasEquationSelected());
  EXPECT_TRUE(Equ->AtPlaceholder());
  EXPECT_TRUE(Equ->HasPlaceholder());
  EXPECT_TRUE(Equ->CanComplete());
  EXPECT_TRUE(Equ->CanEditEquation());
  EXPECT_FALSE(Equ->InRulePart());
  EXPECT_FALSE(Equ->AtMatrix());
  EXPECT_EQ(Equ->GetReplaceable(), 0) << "not a rule";
  EXPECT_FALSE(Equ->ToggleReplaceable());
  Keys("<R>");
  EXPECT_EQ(Equ->GetStatusText(), "Mult");
  // The selected text of a node with parameters is its name alone, not the full "Mult(y, z)".
  EXPECT_EQ(Equ->GetSelectedText(), "Mult");
  EXPECT_FALSE(Equ->CanComplete()) << "a node with parameters";
  EXPECT_FALSE(Equ->AtPlaceholder());
  const TLRect focus = Equ->GetFocusRect();
  const TLRect node = Equ->Current->GetBounds();
  // Only the horizontal extent is compared with the node; the top and bottom of the focus
  // rectangle are left open.
  EXPECT_EQ(focus.Left, node.Left);
  EXPECT_EQ(focus.Right, node.Right);
  std::vector<TMathDispObj*> parts = Equ->GetHighlighted(TDisplayState::Selected);
  ASSERT_EQ(parts.size(), 1u);
  EXPECT_EQ(parts[0], Equ->Current);
  Keys("<U>");
  EXPECT_TRUE(Equ->HasEquationSelected());
  EXPECT_EQ(Equ->Current, equation);
}

TEST_F(EquKeysTest, CopyTakesTheNodeAloneAndCutLeavesAPlaceholder) {
  Open();
  Edit("Add(x, Mult(y, z))", {2});
  const TBytes before = Stored();
  std::unique_ptr<TDisplayCollection> copy = Equ->CopySelection();
  ASSERT_EQ(copy->GetCount(), 1);
  auto* copied = copy->At<TMathObj>(0);
  EXPECT_EQ(Text(copied), "Mult(y, z)");
  EXPECT_FALSE(copied->HasState(TDisplayState::Selected));
  // The copy is detached from the tree it came from: it has no parent and no highlight, and taking
  // it leaves the stored document unchanged.
  EXPECT_EQ(copied->Parent, nullptr);
  EXPECT_TRUE(SameBytes(Stored(), before));

  // Cut() is called directly and not through a key, so the test pushes the selection record itself
  // before the change; the single EditUndo() below then restores the starting bytes.
  Document->UndoStack->Push(std::make_unique<THighlightUndo>(*Equ, 13, Caret));
  std::unique_ptr<TDisplayCollection> cut = Equ->Cut();
  ASSERT_EQ(cut->GetCount(), 1);
  EXPECT_EQ(Text(cut->At<TMathObj>(0)), "Mult(y, z)");
  EXPECT_EQ(EquationText(), "Add(x, DefBox)");
  // The placeholder inherits the highlight of the node it replaced, so typing could continue in
  // the same slot.
  EXPECT_EQ(CurrentText(), "DefBox");
  EXPECT_TRUE(Equ->Current->HasState(TDisplayState::Selected));
  EditUndo();
  EXPECT_TRUE(SameBytes(Stored(), before));
}

TEST_F(EquKeysTest, CuttingTheWholeEquationRemovesIt) {
  Open();
  Edit("Add(x, y)");
  std::unique_ptr<TDisplayCollection> cut = Equ->Cut();
  ASSERT_EQ(cut->GetCount(), 1);
  EXPECT_EQ(Text(cut->At<TMathObj>(0)), "Add(x, y)");
  EXPECT_FALSE(cut->At<TMathObj>(0)->HasState(TDisplayState::Selected));
  // With the whole equation highlighted, the cut removes the object from the document and leaves
  // no placeholder behind, and the selection falls back to the caret.
  EXPECT_EQ(Document->GetCount(), 0);
  EXPECT_EQ(Equ->Mode, THighlightMode::Caret);
}

}  // namespace
}  // namespace tavlin::test
