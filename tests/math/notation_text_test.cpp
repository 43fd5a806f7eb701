/*
 * Exercises the text form of notations: reading it, writing it back, measuring a link's reference
 * extent that the text leaves out, reporting faults by line, and telling such a text from other
 * kinds. The fixture parses against the test's style sheet under a fixed file name, which the
 * expected error messages begin with. Round trips compare whole texts, so a change in the order or
 * spelling of what is written shows up as well as a change in meaning.
 */
#include "math/notation_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "math_fixtures.h"

namespace tavlin {
namespace {

using namespace test;

class NotationTextTest : public TMathTest {
protected:
  std::vector<std::unique_ptr<TMathObj>> Parse(std::string_view text) const {
    return ParseNotations(text, "test.notations", *Sheet);
  }
  std::string Rewritten(std::string_view text) const {
    std::vector<const TMathObj*> notations;
    // parsed owns the notations while the other vector only points at them, so it has to live
    // until WriteNotations has returned.
    auto parsed = Parse(text);
    for (const auto& notation : parsed) notations.push_back(notation.get());
    return WriteNotations(notations);
  }
};

TEST_F(NotationTextTest, AnEditorsNotationReadsBackAsTheSameDefinition) {
  auto frac = Fraction(Var("x"), Var("y"));
  frac->GetParamSlot(2)->SetBaseScale(0.7);
  frac->Layout(Surface);
  const std::string text = WriteNotation(*frac);
  auto parsed = Parse(text);
  ASSERT_EQ(parsed.size(), 1u);
  EXPECT_EQ(WriteNotation(*parsed[0]), text);
  // The same version: the running list sees one notation.
  EXPECT_EQ(MathObjList->GetVersion(*frac), 0);
  // frac was entered just above and became version 0. A parsed notation with a different
  // definition would get another number.
  EXPECT_EQ(MathObjList->GetVersion(*parsed[0]), 0) << text;
  EXPECT_DOUBLE_EQ(parsed[0]->GetParamSlot(2)->BaseScale, 0.7);

  const auto* bar = static_cast<TSymLineObj*>(parsed[0]->Part(0));
  ASSERT_EQ(bar->LinkCount(), 2);
  // The targets must be slots of the parsed notation itself, not of frac. Links and parts count
  // from 0, parameter slots from 1.
  EXPECT_EQ(bar->Link(0)->Target, parsed[0]->GetParamSlot(1));
  EXPECT_EQ(bar->Link(1)->Target, parsed[0]->GetParamSlot(2));
  EXPECT_EQ(bar->MinWidth, static_cast<const TSymLineObj*>(frac->Part(0))->MinWidth);
  EXPECT_EQ(parsed[0]->Part(3)->Parent, bar);
  EXPECT_EQ(parsed[0]->BaselinePart, bar);
}

TEST_F(NotationTextTest, EveryKeyIsWrittenBackAsRead) {
  // Canonical texts: reading and writing gives them unchanged.
  const char* const texts[] = {
      "notation Add\n"
      "  1 slot\n"
      "  2 string \"+\" own=3 parent=1:5 offset=6,0\n"
      "  3 slot own=9 parent=2:10 offset=6,0\n",

      "style Big face=\"Times New Roman\" size=18 bold\n"
      "\n"
      "notation \"Big sum\" style=Text flags=b\n"
      "  1 string \"\\xE5\" style=Big flags=bu follows width=80\n"
      "  2 slot style=Symbols flags=none scale=0.65 own=7 parent=1:1\n"
      "  3 line 0,-40 pen=3 own=4 pos=-20,5 links=2v min=19,24 stretch=0\n"
      "  baseline 3\n",

      "notation Matrix\n"
      "  1 string \"(\" links=2v min=10,50\n"
      "  2 matrix own=9 parent=1:10 offset=2,0\n"
      "  3 string \")\" own=9 parent=2:10 offset=2,0 links=2v min=10,50\n"
      "  baseline 2\n",

      "notation Sqrt\n"
      "  1 string \"\\xD6\" style=\"Orbeck Math\" links=2v min=14,24\n"
      "  2 slot own=3 parent=1:5\n"
      "  baseline none\n",
  };
  // WriteNotations is handed only notations, so the style line for Big has to be recovered from
  // the parts that use it. Styles the text does not define, such as Symbols, are written by name
  // alone.
  for (const char* text : texts) EXPECT_EQ(Rewritten(text), text);
}

TEST_F(NotationTextTest, ALeftOutReferenceExtentIsMeasuredOnThePlaceholders) {
  auto parsed = Parse(
      "notation Frac\n"
      "  1 line 30,0 links=2h,3h\n"
      "  2 slot own=7 parent=1:1 offset=0,-4\n"
      "  3 slot own=1 parent=1:7 offset=0,4\n");
  ASSERT_EQ(parsed.size(), 1u);
  auto* bar = static_cast<TSymLineObj*>(parsed[0]->Part(0));
  const int16_t placeholderWidth = parsed[0]->GetParamSlot(1)->Width;
  EXPECT_GT(placeholderWidth, 0);
  // Neither link gives a min, so the placeholder's width becomes the reference from which later
  // growth is counted.
  EXPECT_EQ(bar->MinWidth, placeholderWidth);

  // With a numerator 100 units wider than the placeholder the bar grows
  // by exactly that much.
  auto wide = std::make_unique<TMathObj>("abcdefghijklmnop", Param());
  wide->Layout(Surface);
  // Taken before wide is moved into the slot, and after its Layout has measured it. With a
  // placeholder of 20 and a numerator of 120, extra is 100 and the bar becomes 30 + 100 = 130.
  const int32_t extra = wide->Width - placeholderWidth;
  parsed[0]->GetParamSlot(1)->ReplaceContent(std::move(wide));
  parsed[0]->Layout(Surface);
  EXPECT_EQ(bar->Width, 30 + extra);
  EXPECT_GE(bar->Width, parsed[0]->GetParamSlot(1)->Width);
}

TEST_F(NotationTextTest, FaultsNameTheLine) {
  struct TCase {
    const char* Text;
    const char* Message;
  };
  const TCase cases[] = {
      {"  1 slot\n", "test.notations:1: expected 'notation NAME'"},
      {"notation A\n  1 slot\n  3 slot\n", "test.notations:3: part 3 should be numbered 2"},
      {"notation A\n  1 circle\n", "test.notations:2: unknown kind of part 'circle'"},
      {"notation A\n  1 string \"\"\n", "test.notations:2: a string has 1 to 30 characters"},
      {"notation A\n  1 string \"+\" style=Huge\n", "test.notations:2: unknown style Huge"},
      {"notation A\n  1 slot parent=2:4\n  2 slot parent=1:4\n",
       "test.notations:2: the parents of part 1 form a cycle"},
      {"notation A\n  1 slot parent=1:4\n", "test.notations:2: part 1 has no part 1 for parent"},
      {"notation A\n  1 line 10,0 links=4h\n", "test.notations:2: part 1 links to no part 4"},
      {"notation A\n  1 slot own=11\n", "test.notations:2: an anchor must be a whole number from 0 to 10"},
      {"notation A\n  1 slot scale=0\n", "test.notations:2: scale must be a number from 0.001 to 100"},
      {"notation A\n  1 slot pen=3\n", "test.notations:2: unexpected 'pen=3' for a slot"},
      {"notation A\n  1 string \"+\" flags=bb\n", "test.notations:2: flags are 'none' or some of b, i, u"},
      {"notation A\n  1 slot\n  baseline 2\n", "test.notations:1: notation A has no part 2 for its baseline"},
      {"notation A\n\nnotation B\n  1 slot\n", "test.notations:1: notation A has no parts"},
      {"style S size=12\n", "test.notations:1: a style line needs face=\"FACE\" and size=POINTS"},
      {"notation A\n  1 string \"+\n", "test.notations:2: unterminated quoted text"},
  };
  for (const TCase& c : cases) {
    try {
      Parse(c.Text);
      // Records the failure and goes on, so one text that is wrongly accepted does not hide the
      // results of the others. An exception of another type is not caught here and ends the test.
      ADD_FAILURE() << "no error for " << c.Text;
    } catch (const ENotationText& e) {
      // Only the start of the message is compared, so it may go on with further detail.
      EXPECT_EQ(std::string(e.what()).substr(0, std::string(c.Message).size()), c.Message) << c.Text;
    }
  }
}

TEST_F(NotationTextTest, ATextIsANotationTextByItsFirstEntry) {
  // Comments, blank lines and leading spaces are passed over before the first entry decides. The
  // word notation counts only at the start of that entry, so the engine line is refused, and a
  // text with no entry at all is no notation text.
  EXPECT_TRUE(IsNotationText("# notations\n\nnotation A\n  1 slot\n"));
  EXPECT_TRUE(IsNotationText("  style S face=\"Arial\" size=9\n"));
  EXPECT_FALSE(IsNotationText("# rules\nAlgebra: Assert(Add(?u, 0), ?u)\n"));
  EXPECT_FALSE(IsNotationText("engine notation single\n"));
  EXPECT_FALSE(IsNotationText("# only a comment\n"));
}

}  // namespace
}  // namespace tavlin
