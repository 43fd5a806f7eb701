/*
 * Exercises the equation commands other than plain typing: the definition and matrix dialogs,
 * Delete in a matrix, the replaceable flag, format commands and moves. A test builds an equation,
 * puts Equ in equation mode on one node, runs a command and compares the printed expression or the
 * position. Where undo matters, the bytes stored before the command must come back after EditUndo.
 * Dialogs are played by callbacks that must be given to View before the command opens them; with
 * none given, the dialog counts as cancelled.
 */
#include <gtest/gtest.h>

#include "display/format_cmd.h"
#include "display/math_name_list.h"
#include "editing/equ_fixtures.h"
#include "math/matrix_obj.h"
#include "math/rule_disp_obj.h"

namespace tavlin::test {
namespace {

class EquCommandsTest : public TEquationTest {
protected:
  void SetUp() override {
    TEquationTest::SetUp();
    // Comes after the base set-up, which makes the folder and the Manager that Open works with;
    // Equ is null until Open returns.
    Open();
  }
  // expr labelled as a member of set "Algebra": a rule.
  TMathObj* AddRule(const std::string& expr) {
    TMathObj* equation = AddEquation(expr);
    std::unique_ptr<TRuleDispObj> label = TRuleDispObj::Create(*equation, &Document->GetStyles().ParamStyle());
    // Taken before the move below, which leaves the unique_ptr empty once the equation owns the
    // label; SetSet still needs to reach it.
    TRuleDispObj& made = *label;
    equation->AttachRule(std::move(label), true);
    made.SetSet(NameList->GetID("Algebra"));
    // The label takes its place from the controls, as when it is inserted.
    Document->ApplyControlsAt(*equation);
    // AddEquation laid the equation out before it had a label, so it is laid out again with the
    // label attached.
    equation->Layout(Surface);
    return equation;
  }
};

// ---------------------------------------------------------------------------
// Rules: what may be edited, and the replaceable flag

TEST_F(EquCommandsTest, ARuleIsNotEditedAsAnObjectAndItsVariablesToggle) {
  TMathObj* rule = AddRule("Assert(f(x), g(x))");
  // Selected before SetSelection, as Edit does for a path, so that the highlight starts on f(x)
  // and not on the whole rule.
  rule->GetParamSlot(1)->Select();
  Equ->SetSelection(THighlightMode::Equation, rule);
  EXPECT_FALSE(Equ->CanEditEquation());
  EXPECT_TRUE(Equ->InRulePart());
  // The same highlight is asked for twice: with 1 a rule does not count, with 0 it does.
  EXPECT_FALSE(Equ->HasMathHighlight(1, TDisplayState::Selected)) << "rules are filtered";
  EXPECT_TRUE(Equ->HasMathHighlight(0, TDisplayState::Selected));
  // Caught by hand because the message is compared too; without a throw, ADD_FAILURE reports it
  // and the test goes on.
  try {
    Equ->EditObject(*Record->Defaults);
    ADD_FAILURE() << "no exception";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "TEquKeyObj.EditObject: Attempt to edit a rule");
  }
  EXPECT_TRUE(View.Calls().empty()) << "the dialog did not open";

  EXPECT_EQ(Equ->GetReplaceable(), 0) << "f(x) is no variable";
  // Goes from f(x) down to its argument, which prints as ?x because the rule's pattern treats it
  // as a variable.
  Keys("<D>");
  ASSERT_EQ(CurrentText(), "?x");
  EXPECT_EQ(Equ->GetReplaceable(), 1) << "a one-letter name of the pattern";
  const TBytes before = Stored();
  EXPECT_TRUE(Equ->ToggleReplaceable());
  EXPECT_EQ(Equ->GetReplaceable(), 0);
  EXPECT_EQ(Equ->Current->IsVariable, 0);
  EditUndo();
  EXPECT_TRUE(SameBytes(Stored(), before));
}

// ---------------------------------------------------------------------------
// The object and matrix dialogs

TEST_F(EquCommandsTest, TheObjectDialogEditsACopyAndOkReplacesTheNode) {
  Edit("Add(x, y)", {2});
  const TBytes before = Stored();
  const int undo = UndoCount();
  // Cancelled: nothing changes, nothing to undo.
  EXPECT_FALSE(Equ->EditObject(*Record->Defaults));
  EXPECT_EQ(UndoCount(), undo);
  // The callback sees a copy of y and returns true for OK; only then does the renamed copy take
  // the node's place.
  View.WhenEditObject([](TMathObj& copy) {
    copy.SetName("z");
    return true;
  });
  EXPECT_TRUE(Equ->EditObject(*Record->Defaults));
  EXPECT_EQ(EquationText(), "Add(x, z)");
  EXPECT_EQ(CurrentText(), "z");
  EXPECT_TRUE(Equ->Changed);
  // Two entries, both for y: the cancelled run is recorded as well, and it left the name alone for
  // the second.
  EXPECT_EQ(View.Calls(), (std::vector<std::string>{"EditObjectDefinition y", "EditObjectDefinition y"}));
  EditUndo();
  EXPECT_TRUE(SameBytes(Stored(), before));
}

TEST_F(EquCommandsTest, TheMatrixDialogGrowsTheMatrixWithTheFilesPlaceholder) {
  TMathObj* equation = Edit("Add(x, [[1, 2]])", {2});
  EXPECT_TRUE(Equ->AtMatrix());
  const TBytes before = Stored();
  const int undo = UndoCount();
  Equ->EditMatrix();
  EXPECT_EQ(UndoCount(), undo) << "a cancelled dialog leaves no step";
  View.WhenEditMatrix([](TMathObj& node, const TMathObj& box) {
    // A node without a plain matrix makes the callback return false, which is the same as
    // cancelling.
    auto* matrix = dynamic_cast<TMatrixObj*>(node.GetMatrix());
    if (!matrix) return false;
    // From one row to two: 1 and 2 stay where they were and the new row gets box in both places.
    matrix->Resize(2, 2, box);
    return true;
  });
  Equ->EditMatrix();
  EXPECT_EQ(Text(equation), "Add(x, [[1, 2], [DefBox, DefBox]])");
  EditUndo();
  EXPECT_TRUE(SameBytes(Stored(), before));
}

TEST_F(EquCommandsTest, DeleteInAMatrixClearsTheHighlightedElements) {
  TMathObj* equation = AddEquation("[[1, 2], [3, 4]]");
  int n = 0;
  dynamic_cast<TMatrixPart*>(equation->GetMatrix())->ForEachElement([&](TMathObj& element) {
    // Highlights several elements at once: of the four visited row by row, numbers 0 and 2 are
    // taken, which are 1 and 3, the first column.
    if (n++ % 2 == 0) element.Select();
  });
  Equ->SetSelection(THighlightMode::Equation, equation);
  const TBytes before = Stored();
  EXPECT_FALSE(Equ->HasPlaceholder());
  Keys("<DEL>");
  EXPECT_EQ(Text(equation), "[[DefBox, 2], [DefBox, 4]]");
  EXPECT_TRUE(Equ->HasPlaceholder());
  EditUndo();
  EXPECT_TRUE(SameBytes(Stored(), before));
}

// ---------------------------------------------------------------------------
// Format commands and moving

TEST_F(EquCommandsTest, AFontCommandTakesTheNodeAndAMoveTheWholeEquation) {
  TMathObj* equation = Edit("Add(x, y)", {1});
  bool bold = false, italic = false, bullet = false, underline = false;
  ASSERT_TRUE(Equ->GetCharAttrs(bold, italic, bullet, underline));
  EXPECT_FALSE(bold);
  EXPECT_TRUE(italic) << "a typed name";
  const TBytes before = Stored();
  Equ->ApplyFormat(TFormatCmdObj::FontAttribute(1, true));
  ASSERT_TRUE(Equ->GetCharAttrs(bold, italic, bullet, underline));
  EXPECT_TRUE(bold);
  bool otherBold = false, strike = false;
  // Reads y, the other operand. Italic and underline are only reused as places to write to;
  // otherBold is the one checked.
  equation->GetParamSlot(2)->GetFontFlags(otherBold, italic, strike, underline);
  EXPECT_FALSE(otherBold) << "only the highlighted node";
  EditUndo();
  EXPECT_TRUE(SameBytes(Stored(), before));

  const int32_t x = equation->GetX(TAnchor::TopLeft);
  // Only x is highlighted, yet a move shifts the equation as a whole, so the position is read from
  // the equation itself.
  Equ->ApplyFormat(TFormatCmdObj::Move(TFormatCommand::MoveRight, 50));
  EXPECT_EQ(equation->GetX(TAnchor::TopLeft), x + 50);
  EXPECT_EQ(Equ->Equation, equation);
  EXPECT_EQ(Document->IndexOf(equation), Equ->AnchorIndex);
  EditUndo();
  EXPECT_EQ(equation->GetX(TAnchor::TopLeft), x);
}

TEST_F(EquCommandsTest, MovingTheEquationKeepsTheDocumentInOrderAndTheRangeOnIt) {
  AddText(0, "first");
  TMathObj* equation = Edit("x");
  AddText(408, "last");
  ASSERT_EQ(Document->IndexOf(equation), 1);
  // The equation goes from 102 to 612, past "last" at 408, so its index must change from 1 to 2
  // and the selected range must follow.
  Equ->MoveTo(300, 612, TAnchor::TopLeft);
  EXPECT_EQ(equation->GetY(TAnchor::TopLeft), 612);
  EXPECT_EQ(Document->IndexOf(equation), 2);
  EXPECT_EQ(Equ->First(), 2);
  EXPECT_EQ(Equ->Last(), 2);
  EXPECT_EQ(Equ->SelCount, 1);
  Document->CheckInvariants();
}

TEST_F(EquCommandsTest, ADraggedEquationMovesWholeWithItsPartHighlighted) {
  TMathObj* equation = Edit("Add(x, y)", {2});
  // Pushed by hand, before the mode changes and the move, because MoveTo is called directly here;
  // the undo at the end goes back to this point, with the equation at 102.
  Document->UndoStack->Push(std::make_unique<THighlightUndo>(*Equ, 11, Caret));
  Equ->SetMode(THighlightMode::DragMove);
  EXPECT_EQ(Equ->Equation, equation) << "a drag keeps the equation";
  Equ->MoveTo(400, 510, TAnchor::TopLeft);
  ASSERT_EQ(Document->GetCount(), 1);
  EXPECT_EQ(Document->At<TMathObj>(0), equation);
  EXPECT_EQ(Text(equation), "Add(x, y)");
  EXPECT_EQ(equation->GetY(TAnchor::TopLeft), 510);
  EXPECT_EQ(Text(equation->FindInState(TDisplayState::Selected)), "y");
  EditUndo();
  EXPECT_EQ(equation->GetY(TAnchor::TopLeft), 102);
}

TEST_F(EquCommandsTest, NumbersHaveNoCharacterAttributes) {
  Edit("Add(x, 12)", {2});
  bool bold = false, italic = false, bullet = false, underline = false;
  // The highlighted node is 12; the return value is the answer, and the flags are not looked at.
  EXPECT_FALSE(Equ->GetCharAttrs(bold, italic, bullet, underline));
}

}  // namespace
}  // namespace tavlin::test
