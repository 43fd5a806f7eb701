/*
 * Checks the text notation of expressions in both directions: ParseExpr builds a tree of
 * TMathOnlyObj nodes, and PrintExpr turns it back into text. The tests feed one into the other and
 * compare trees, printed text or single fields such as value, decimals, style code and version.
 * Several go on through ToMathObj to the display tree and return with FromMathObj, which must not
 * lose a parameter. Names and notations outlive the tree that brought them in, so within a test
 * the order of the parses can decide which version a later node gets.
 */
#include "math/expr_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "display/math_name_list.h"
#include "display/sym_obj.h"
#include "harness/gui_app.h"
#include "math/math_const_obj.h"
#include "math/math_obj_list.h"
#include "math/math_only_const_obj.h"
#include "math/math_run.h"
#include "math/matrix_only_obj.h"
#include "styles/style_list.h"
#include "support/fixed_metrics.h"

namespace tavlin {
namespace {

class ExprTextTest : public test::TGuiTest {
protected:
  // Google Test builds a new fixture for every test, so each test has its own run, made before its
  // body starts and destroyed after the body's trees are gone.
  TMathRun Run;
};

TEST_F(ExprTextTest, PrintingThenParsingGivesAnEqualTree) {
  // A text here need not print as itself: "12.50" comes out as "12.5:2". What must hold is that
  // the printed form parses to an equal tree and that printing this second tree changes nothing
  // more.
  const char* texts[] = {
      "x",
      "Add(Mult(2, x), 4)",
      "Add(Div(1, Power(x, 2)), [[1, 2], [3, 4]])",
      "?x",
      "Assert(Add(?u, 0), ?u)",
      "?f(?x, Num1)",
      "\"a b\"(1)",
      "\"say \\\"hi\\\"\"",
      "\"3rd\"",
      "f'(x)",
      "is_prime?(7)",
      "12.5",
      "12.50",
      "-0.25",
      "3",
      "1e+20",
      "0.3333333333333333:2",
      "2.5:w",
      "2.5:s",
      "2.5:s3",
      "-4:s",
      "1e+25:s0",
      "0.33333333333333333334",
      "1e+4000",
      "12.:0",
      "#inf",
      "#-inf",
      "x{2}",
      "f{7}#3(x)",
      "SciNum=1.5e+10",
      "Num{1}=4",
      "Matrix{1}=[[1]]",
      "[[?a, b], [c, Sum(d)]]",
      "[[1]](x)",
      "g()",
      "7&2",
  };
  for (const char* text : texts) {
    TNodePtr tree = ParseExpr(text);
    std::string printed = PrintExpr(*tree);
    TNodePtr again = ParseExpr(printed);
    EXPECT_TRUE(tree->IsEqual(*again)) << text << " printed as " << printed;
    EXPECT_EQ(PrintExpr(*again), printed) << text;
  }
}

// Parameters count from 1, and so do the rows and columns of At: At(2, 3) is the last element of
// the second row, 6. Digits after the point give format 1 with as many decimals as were written,
// while a whole number such as 3 has format 0.
TEST_F(ExprTextTest, ParsedNodesCarryNamesVariablesValuesAndMatrices) {
  TNodePtr tree = ParseExpr(" Add ( ?u , 12.50 ) ");
  EXPECT_EQ(*tree->GetName(), "Add");
  ASSERT_EQ(tree->ParamCount(), 2);
  EXPECT_EQ(tree->GetParam(1)->IsVariable, 1);
  EXPECT_EQ(*tree->GetParam(1)->GetName(), "u");
  const TMathOnlyObj* number = tree->GetParam(2);
  EXPECT_EQ(number->NameID, NameList->NumID);
  ASSERT_TRUE(number->Value);
  EXPECT_EQ(number->Value->Value, 12.5);
  EXPECT_EQ(number->Value->Format, 1);
  EXPECT_EQ(number->Value->Decimals, 2);
  // The value prints with no more digits than it needs, so 12.50 becomes 12.5. Those digits imply
  // one decimal, and the ":2" keeps the two that were written.
  EXPECT_EQ(PrintExpr(*tree), "Add(?u, 12.5:2)");

  TNodePtr matrix = ParseExpr("[[1, 2, 3], [4, 5, 6]]");
  EXPECT_EQ(matrix->NameID, NameList->MatrixID);
  ASSERT_TRUE(matrix->Matrix);
  EXPECT_EQ(matrix->Matrix->Rows, 2);
  EXPECT_EQ(matrix->Matrix->Columns, 3);
  EXPECT_EQ(matrix->Matrix->At(2, 3)->Value->Value, 6);
  EXPECT_EQ(ParseExpr("3")->Value->Format, 0);
}

// Numbers are extended reals: printed, every one of them reads back as
// itself.
TEST_F(ExprTextTest, NumbersPrintWithEveryDigitTheirExtendedValueNeeds) {
  using Limits = std::numeric_limits<long double>;
  // The rows lie where a narrower type or fewer digits would fail. 2^63 + 1 needs 64 significant
  // bits, so a double would round it to 2^63, and 1e4000 is far beyond a double's range. The
  // smallest denormal needs just one digit, because no other value lies nearer to 4e-4951.
  const struct {
    long double Value;
    const char* Printed;  // with 3 decimals
  } rows[] = {
      {1.0L / 3, "0.33333333333333333334:3"},
      {0.1L, "0.1:3"},
      {9223372036854775809.0L, "9223372036854775809:3"},  // 2^63 + 1
      {-0.0L, "-0:3"},
      {1e4000L, "1e+4000:3"},
      {Limits::max(), "1.189731495357231765e+4932:3"},
      {Limits::min(), "3.3621031431120935063e-4932:3"},
      {Limits::denorm_min(), "4e-4951:3"},
  };
  for (const auto& row : rows) {
    TNodePtr node = TMathOnlyObj::Create(NameList->NumID);
    auto value = std::make_unique<TMathOnlyConstObj>();
    value->Value = row.Value;
    value->Format = 1;
    value->Decimals = 3;
    node->Value = TOwnedValue(std::move(value));
    const std::string printed = PrintExpr(*node);
    EXPECT_EQ(printed, row.Printed);
    TNodePtr back = ParseExpr(printed);
    EXPECT_EQ(back->Value->Value, row.Value) << printed;
    // Negative zero compares equal to zero, so the value check above cannot notice a lost sign.
    EXPECT_EQ(std::signbit(back->Value->Value), std::signbit(row.Value)) << printed;
    EXPECT_TRUE(back->IsEqual(*node)) << printed;
  }
  // The literal is a long double on purpose: 0.1 read as a double and then widened is a different
  // number.
  EXPECT_EQ(ParseExpr("0.1")->Value->Value, 0.1L);
}

// The scientific kind (format 2) has a suffix of its own, ":s", with the
// decimals after it where the digits do not imply them.
TEST_F(ExprTextTest, ScientificNumbersHaveTheirOwnSuffix) {
  // The number after ":s" is printed only where it differs from what the printed digits imply.
  // "2.50:s" has two decimals but prints the digits 2.5, which imply one, so it becomes "2.5:s2";
  // "-0.125:s0" keeps its 0 because its digits imply three.
  const struct {
    const char* Text;
    long double Value;
    uint8_t Decimals;
    const char* Printed;
  } rows[] = {
      {"2.5:s", 2.5L, 1, "2.5:s"}, {"2.5:s3", 2.5L, 3, "2.5:s3"},    {"2.50:s", 2.5L, 2, "2.5:s2"},
      {"7:s", 7, 0, "7:s"},        {"1e+25:s", 1e25L, 0, "1e+25:s"}, {"-0.125:s0", -0.125L, 0, "-0.125:s0"},
  };
  for (const auto& row : rows) {
    TNodePtr node = ParseExpr(row.Text);
    ASSERT_TRUE(node->Value) << row.Text;
    EXPECT_EQ(node->Value->Value, row.Value) << row.Text;
    EXPECT_EQ(node->Value->Format, 2) << row.Text;
    EXPECT_EQ(node->Value->Decimals, row.Decimals) << row.Text;
    EXPECT_EQ(PrintExpr(*node), row.Printed) << row.Text;
  }
  EXPECT_EQ(PrintExpr(*ParseExpr("f(2.5:s, x)")), "f(2.5:s, x)");
}

TEST_F(ExprTextTest, MalformedTextIsAnErrorWithItsPosition) {
  // Positions count from 1, and text that ends too soon is reported one past its last character:
  // "Add(1, 2" has 8 characters and gives 9. A matrix with uneven rows is reported at the start of
  // the row that differs, here the bracket at 10. A bad style code or decimal count is reported at
  // its first digit, but a number too large for an extended real at the start of the number.
  const struct {
    const char* text;
    std::size_t position;
  } cases[] = {
      {"", 1},      {"Add(1, 2", 9}, {"Add(1 2)", 7}, {"Add(,)", 5}, {"x y", 3}, {"[[1, 2], [3]]", 10},
      {"[1]", 2},   {"\"open", 6},   {"x{8}", 3},     {"1e", 3},     {"?", 2},   {")", 1},
      {"12:17", 4}, {"2.5:s17", 6},  {"1e5000", 1},
  };
  for (const auto& c : cases) {
    try {
      ParseExpr(c.text);
      ADD_FAILURE() << "accepted " << c.text;
    } catch (const EExprSyntax& e) {
      EXPECT_EQ(e.Position, c.position) << c.text << ": " << e.what();
      EXPECT_NE(std::string(e.what()).find("Syntax error at position"), std::string::npos);
    }
  }
}

// Neither long text closes its brackets, so both must end in a syntax error; the point is that the
// error arrives at such depths instead of a stack overflow.
TEST_F(ExprTextTest, DeepNestingIsRefusedWithoutRecursing) {
  std::string deep;
  for (int i = 0; i < 200000; ++i) deep += "f(";
  deep += "x";
  EXPECT_THROW(ParseExpr(deep), EExprSyntax);
  std::string matrices(100000, '[');
  EXPECT_THROW(ParseExpr(matrices), EExprSyntax);

  std::string fine;
  // 900 calls around x make 901 levels, since the innermost name counts as one, which stays within
  // the limit of 996.
  for (int i = 0; i < 900; ++i) fine += "f(";
  fine += "x" + std::string(900, ')');
  TNodePtr tree = ParseExpr(fine);
  EXPECT_EQ(PrintExpr(*tree), fine);
}

TEST_F(ExprTextTest, EveryParsedTreeConvertsToADisplayableEquation) {
  TNodePtr tree = ParseExpr("Add(Div(1, Power(x, 2)), f(?y, \"g h\"(z)))");
  std::unique_ptr<TMathObj> display = tree->ToMathObj(true);
  ASSERT_NE(display, nullptr);
  TFixedMetricsContext context;
  TDC dc(nullptr);
  dc.BeginDraw(&context);
  display->Layout(dc);
  dc.EndDraw();
  EXPECT_GT(display->Width, 0);
  EXPECT_GT(display->Height, 0);
  // The way back starts from the display tree after its layout, so laying it out must leave the
  // expression as it was, including the variable ?y and the quoted name.
  TNodePtr back = TMathOnlyObj::FromMathObj(*display);
  EXPECT_EQ(PrintExpr(*back), PrintExpr(*tree));
  EXPECT_TRUE(back->IsEqual(*tree));

  // A second parse of the same name reuses the notation.
  EXPECT_EQ(ParseExpr("f(1, 2)")->Version, tree->GetParam(2)->Version);
}

TEST_F(ExprTextTest, ParsedNodesTakeTheStyleCodesThatTypingGives) {
  TStyleList sheet;  // a document's
  TStyleObj* param = &sheet.ParamStyle();
  TStyleObj* symbols = &sheet.SymbolsStyle();
  // "sin" as a file draws it: its name in a string that follows the
  // object's font (italic, as a new object is), then its slot.
  auto sin = std::make_unique<TMathObj>("sin", param);
  auto text = std::make_unique<TSymStrObj>(symbols, "sin");
  text->FollowsObject = 1;
  sin->AddPart(std::move(text));
  sin->AddPart(std::make_unique<TMathObj>("a", param));
  sin->SetFontFlags(ffItalic);
  // The returned version is not needed. The call is made for the notation it leaves in the list,
  // which the parse of "sin(x)" below picks up, so it has to come before that parse.
  MathObjList->GetVersion(*sin);

  // What typing makes: a letter, a number, an operator holding a letter,
  // an operator that the text notation draws.
  std::unique_ptr<TMathObj> x = TMathObj::CreateChar('x', param);
  std::unique_ptr<TMathObj> two = TMathObj::CreateHolding("Num", symbols, TMathConstObj::CreateTyped('2', symbols));
  // A copy is changed, so the notation's own example keeps its slot content "a".
  std::unique_ptr<TMathObj> sinX = TMathObj::CopyFrom(*sin, -1);
  sinX->GetParamSlot(1)->ReplaceContent(TMathObj::CreateChar('x', param));
  std::unique_ptr<TMathObj> sum = ParseExpr("Add(a, b)")->ToMathObj(false);
  sum->GetParamSlot(1)->ReplaceContent(TMathObj::CreateChar('x', param));
  // The number is copied because the original is still compared in a row of its own.
  sum->GetParamSlot(2)->ReplaceContent(TMathObj::CopyFrom(*two, -1));
  // Code is that of the outermost node only: 2 goes with an italic object, 0 with an upright one.
  // The codes further in are covered by the printed text, where a node with another code than
  // typing gives would show it in braces.
  const struct {
    const char* Text;
    const TMathObj* Typed;
    int16_t Code;
  } rows[] = {
      {"x", x.get(), 2},
      {"2", two.get(), 0},
      {"sin(x)", sinX.get(), 2},
      {"Add(x, 2)", sum.get(), 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Text);
    TNodePtr parsed = ParseExpr(row.Text);
    TNodePtr typed = TMathOnlyObj::FromMathObj(*row.Typed);
    EXPECT_EQ(parsed->StyleCode, row.Code);
    EXPECT_EQ(typed->StyleCode, row.Code);
    EXPECT_TRUE(parsed->Matches(typed.get())) << PrintExpr(*typed);
    EXPECT_EQ(PrintExpr(*typed), row.Text) << "the code that typing gives is not written";
  }

  // A parsed name is drawn as a typed one; another code is written out.
  EXPECT_EQ(ParseExpr("x")->ToMathObj(false)->FontFlags, ffItalic);
  TNodePtr upright = ParseExpr("x{0}");
  EXPECT_EQ(upright->StyleCode, 0);
  EXPECT_EQ(upright->ToMathObj(false)->FontFlags, 0);
  EXPECT_EQ(PrintExpr(*upright), "x{0}");
  // Each node's code is written on its own: the sum and x carry braces, while the 2 has its usual
  // code and prints bare.
  EXPECT_EQ(PrintExpr(*ParseExpr("Add{2}(x{4}, 2)")), "Add{2}(x{4}, 2)");
}

TEST_F(ExprTextTest, ParsedNodesTakeANotationThatFitsAndKeepAWrittenVersion) {
  // Each row in a fresh name: texts parsed one after another, and how the
  // last one prints.
  const struct {
    // A node without a written version takes a known notation with the right number of slots, or
    // else a new one: f(x, y) has two slots, so f(x, y, z) gets version 1, while p(y) returns to
    // version 0 of p(x). A written version is kept even where another fits, as in m#1(x), and
    // prints because plain m(x) would mean version 0. For n, the plain text already leads to
    // version 1, so no number is printed.
    std::vector<const char*> Texts;
    const char* Printed;
    int16_t Version;
  } rows[] = {
      {{"f(x, y)", "f(x, y, z)"}, "f(x, y, z)", 1},
      {{"g", "g(x)"}, "g(x)", 1},
      {{"h(x)", "h"}, "h", 1},
      {{"k#1(x)"}, "k#1(x)", 1},
      {{"m(x)", "m#1(x)"}, "m#1(x)", 1},
      {{"n#1(x)", "n(x, y)", "n(x)"}, "n(x)", 1},
      {{"p(x)", "p(x, y)", "p(y)"}, "p(y)", 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Printed);
    TNodePtr tree;
    // Only the last tree is examined; the earlier ones are dropped, but the notations they
    // introduced stay and decide its version.
    for (const char* text : row.Texts) tree = ParseExpr(text);
    EXPECT_EQ(tree->Version, row.Version);
    EXPECT_EQ(PrintExpr(*tree), row.Printed);
    EXPECT_TRUE(ParseExpr(PrintExpr(*tree))->IsEqual(*tree));
    // Every parameter has its slot, and no slot is left over. (A written
    // version that repeats another's notation comes back as the first.)
    std::unique_ptr<TMathObj> display = tree->ToMathObj(false);
    EXPECT_EQ(display->ParamSlotCount(), tree->ParamCount());
    EXPECT_TRUE(TMathOnlyObj::FromMathObj(*display)->Matches(tree.get()));
  }
}

TEST_F(ExprTextTest, ConversionShowsANodeInANotationThatFitsIt) {
  // Engines put together nodes whose notation has other slots than they
  // have parameters; their display keeps every parameter and adds none.
  const TNodePtr pair = ParseExpr("q(x, y)");
  // The notation of q has two slots, so one row has a parameter too many for it and the other one
  // too few.
  const struct {
    int Params;
    const char* Printed;
  } rows[] = {{3, "q(a1, a2, a3)"}, {1, "q(a1)"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Printed);
    // The node names the two-slot version outright, which parsing would not do for these parameter
    // counts; the conversion has to find another notation itself.
    TNodePtr node = TMathOnlyObj::Create(pair->NameID, pair->Version);
    // The expected texts have no braces, so the node needs the same style code that parsing gives
    // q.
    node->StyleCode = pair->StyleCode;
    for (int i = 1; i <= row.Params; ++i) node->AddParam(ParseExpr("a" + std::to_string(i)));
    std::unique_ptr<TMathObj> display = node->ToMathObj(false);
    EXPECT_EQ(display->ParamSlotCount(), row.Params);
    TNodePtr back = TMathOnlyObj::FromMathObj(*display);
    EXPECT_EQ(PrintExpr(*back), row.Printed);
  }
}

// Plain TEST without the fixture, as the check looks at nothing but the characters. An apostrophe
// may follow a letter, but a leading digit, a space, an empty name or a byte above 0x7F calls for
// quotes.
TEST(IsPlainNameTest, IdentifiersNeedNoQuotes) {
  EXPECT_TRUE(IsPlainName("Real_Eval"));
  EXPECT_TRUE(IsPlainName("_Internal"));
  EXPECT_TRUE(IsPlainName("f'"));
  EXPECT_FALSE(IsPlainName("3rd"));
  EXPECT_FALSE(IsPlainName("a b"));
  EXPECT_FALSE(IsPlainName(""));
  EXPECT_FALSE(IsPlainName("\xe9t\xe9"));
}

}  // namespace
}  // namespace tavlin
