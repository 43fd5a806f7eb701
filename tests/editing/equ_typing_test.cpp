// Typing whole equations key by key in a document that uses the standard
// library: the operator keys build the tree around the highlighted node and
// the library's engines then compute what was typed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/set_obj.h"
#include "editing/equ_fixtures.h"
#include "engines/rule_script.h"

namespace tavlin::test {
namespace {

class EquTypingTest : public TEquationTest {
protected:
  void SetUp() override {
    TEquationTest::SetUp();
    OpenWithLibrary();
    // A name followed by an operator offers the operator's result and the
    // longer name; the user takes the first, the operator's.
    View.WhenChoiceList([this](const TSetObj& results) {
      for (int i = 0; i < results.Count(); ++i)
        Offered.push_back(PrintExpr(*static_cast<const TMathOnlyObj*>(results.At(i))));
      Equ->Choose(*static_cast<const TMathOnlyObj*>(results.At(0)));
    });
  }
  // A new empty equation in equation mode, then the keys.
  void Type(const std::string& keys) {
    Edit("DefBox");
    Keys(keys);
  }
  bool Engine(const char* keystroke) { return Equ->EngineKey(KeystrokeFromText(keystroke), 0); }

  std::vector<std::string> Offered;
};

struct TTyped {
  const char* Keys;
  const char* Equation;
  const char* Current;
};

TEST_F(EquTypingTest, OperatorKeysBuildTheTreeAroundTheHighlightedNode) {
  const TTyped cases[] = {
      {"2+", "Add(2, DefBox)", "DefBox"},
      {"2+3", "Add(2, 3)", "3"},
      {"7-2", "Sub(7, 2)", "2"},
      {"4*5", "Mult(4, 5)", "5"},
      {"6/3", "Div(6, 3)", "3"},
      {"2^3", "Power(2, 3)", "3"},
      {"1=1", "Equal(1, 1)", "1"},
      {"1<2", "LessThan(1, 2)", "2"},
      {"3>2", "GreaterThan(3, 2)", "2"},
      {"3!", "Factorial(3)", "Factorial(3)"},
      // The operator takes the highlighted operand: a product binds first.
      {"2+3*4", "Add(2, Mult(3, 4))", "4"},
      {"2^3*4", "Power(2, Mult(3, 4))", "4"},
      // Up makes the enclosing expression the operand.
      {"2*3<U>+4", "Add(Mult(2, 3), 4)", "4"},
      {"2^3<U>*4", "Mult(Power(2, 3), 4)", "4"},
      // On an empty box minus negates and a parenthesis opens a group;
      // after a node a parenthesis multiplies.
      {"-5", "Minus(5)", "5"},
      {"3*-5", "Mult(3, Minus(5))", "5"},
      {"(1+2", "Parenth(Add(1, 2))", "2"},
      {"2(3+4", "Mult(2, Parenth(Add(3, 4)))", "4"},
      // Digits still grow a number; the point is its decimal separator.
      {"12+3.5", "Add(12, 3.5)", "3.5"},
  };
  for (const TTyped& c : cases) {
    SCOPED_TRACE(c.Keys);
    Type(c.Keys);
    EXPECT_EQ(EquationText(), c.Equation);
    EXPECT_EQ(CurrentText(), c.Current);
    Keys("<ESC>");
  }
  EXPECT_TRUE(Offered.empty()) << "numbers have no name to grow";
}

TEST_F(EquTypingTest, TypedExpressionsEvaluateWithTheLibrarysEngine) {
  struct TCase {
    const char* Keys;
    // As Evaluate leaves it: numbers it made in their real form (":3").
    const char* Result;
  };
  const TCase cases[] = {
      {"2+3<U>", "5:3"},
      {"2+3*4<U><U>", "14:3"},
      {"2*3<U>+4<U>", "10:3"},
      {"2(3+4<U><U><U>", "14:3"},
      {"2^3<U>-1<U>", "7:3"},
      {"-5<U>+8<U>", "3:3"},
      {"12/4<U>-1.5<U>", "1.5:3"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Keys);
    Type(c.Keys);
    ASSERT_EQ(Equ->Current, Equ->Equation) << "the whole equation is highlighted";
    EXPECT_TRUE(Engine("F9"));
    EXPECT_EQ(EquationText(), c.Result);
    Keys("<ESC>");
  }
}

TEST_F(EquTypingTest, AnOperatorAfterANameIsOfferedBeforeTheLongerName) {
  Type("a=b");
  EXPECT_EQ(Offered, (std::vector<std::string>{"Equal(a, DefBox)", "\"a=\""}));
  EXPECT_EQ(EquationText(), "Equal(a, b)");
  EXPECT_EQ(CurrentText(), "b");
  Offered.clear();
  Type("x+y*z");
  EXPECT_EQ(EquationText(), "Add(x, Mult(y, z))");
  EXPECT_EQ(Offered.size(), 4u) << "one choice per operator, each with the longer name";
}

TEST_F(EquTypingTest, BackspaceOnTheOperatorsPlaceholderTakesTheOperatorAway) {
  const TTyped cases[] = {
      {"2+<BS>", "2", "2"},
      {"2+3*<BS>", "Add(2, 3)", "3"},
      {"4^<BS>", "4", "4"},
      {"-<BS>", "DefBox", "DefBox"},
      {"(<BS>", "DefBox", "DefBox"},
      {"7-<BS>5", "75", "75"},
      // A filled operand is erased first, then the operator.
      {"2+3<BS><BS>", "2", "2"},
      // A node with parameters and no placeholder keeps its operator: the
      // highlight goes down to its last leaf.
      {"2+3<U><BS>", "Add(2, 3)", "3"},
  };
  for (const TTyped& c : cases) {
    SCOPED_TRACE(c.Keys);
    Type(c.Keys);
    EXPECT_EQ(EquationText(), c.Equation);
    EXPECT_EQ(CurrentText(), c.Current);
    Keys("<ESC>");
  }
}

TEST_F(EquTypingTest, EachOperatorIsOneStepThatUndoTakesBack) {
  Type("2+3*");
  ASSERT_EQ(EquationText(), "Add(2, Mult(3, DefBox))");
  EditUndo();
  EXPECT_EQ(Text(Document->At<TMathObj>(0)), "Add(2, 3)");
  EditUndo();
  EXPECT_EQ(Text(Document->At<TMathObj>(0)), "Add(2, DefBox)");
  EditUndo();
  EXPECT_EQ(Text(Document->At<TMathObj>(0)), "2");
}

TEST_F(EquTypingTest, ATypedPowerIsDrawnWithItsExponentRaisedAndSmaller) {
  Type("x^2");
  ASSERT_EQ(EquationText(), "Power(x, 2)");
  TMathObj& power = *Equ->Equation;
  power.Layout(Surface);
  const TLRect base = power.GetParamSlot(1)->GetBounds();
  const TLRect exponent = power.GetParamSlot(2)->GetBounds();
  EXPECT_LT(exponent.Top, base.Top) << "raised";
  EXPECT_LT(exponent.Bottom - exponent.Top, base.Bottom - base.Top) << "smaller";
  EXPECT_GE(exponent.Left, base.Right) << "after the base";
}

TEST_F(EquTypingTest, AComparisonIsDrawnWithItsSignBetweenTheSides) {
  Type("a=b");
  ASSERT_EQ(EquationText(), "Equal(a, b)");
  TMathObj& equality = *Equ->Equation;
  equality.Layout(Surface);
  const TLRect left = equality.GetParamSlot(1)->GetBounds();
  const TLRect right = equality.GetParamSlot(2)->GetBounds();
  const TLRect whole = equality.GetBounds();
  EXPECT_GT(right.Left - left.Right, 0) << "room for the sign";
  EXPECT_GT(whole.Right - whole.Left, (left.Right - left.Left) + (right.Right - right.Left));
}

}  // namespace
}  // namespace tavlin::test
