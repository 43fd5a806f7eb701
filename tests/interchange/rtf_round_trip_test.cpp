// Whole documents through the RTF reader: a small hand-built text with
// styles, nested formatting, indents, spacing, a page break and a section,
// and the RTF that the program's writer gives for a document, which reads
// back with its paragraphs, styles and sections but without its
// equations.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "display/format_cmd.h"
#include "interchange/rtf_fixtures.h"
#include "interchange/rtf_writer.h"
#include "math/math_obj.h"
#include "text/control_obj.h"

namespace tavlin {
namespace {

using test::Describe;
using test::ParagraphsOf;
using ::testing::ElementsAre;

using RTFRoundTripTest = test::TRTFTest;

// Each paragraph repeats the attributes of its style, because "\s" alone does not switch them on.
// Without the "\i" after "\s2", the words "Indented" would differ from the italic Quote style and
// carry a run. The "\r\n" at the line ends adds nothing to the text.
constexpr char HandBuilt[] =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}{\\f1\\fswiss Arial;}}\r\n"
    "{\\stylesheet{\\s0\\f0\\fs24\\snext0 Normal;}{\\s1\\f1\\fs32\\b\\sb240\\sa120\\snext0 Heading;}"
    "{\\s2\\f0\\fs24\\i\\li720\\snext2 Quote;}}\r\n"
    "\\pard\\plain\\s1\\b\\sb240\\sa120 Title\\par\r\n"
    "\\pard\\plain\\s0 Plain {\\b bold {\\i both} bold} {\\ul under}\\par\r\n"
    "\\pard\\plain\\s2\\i\\li720\\ri360\\fi-360\\sb120\\sa60\\sl360 Indented {\\i0 upright}\\par\r\n"
    "\\page\r\n"
    "\\pard\\plain\\s0 After the break\\par\r\n"
    "\\sect\\sectd\\sbknone\\marglsxn1440\\margrsxn720\r\n"
    "\\pard\\plain\\s0 New section\\par}";

TEST_F(RTFRoundTripTest, AHandBuiltDocumentReadsWithItsParagraphsAttributesStylesAndBreaks) {
  // "Plain " takes 6 characters, so the bold group starts at 6 and is 14 long, its italic part
  // starts at 6 + 5 = 11, and "under" follows one blank later at 21. In the Quote paragraph the
  // run i9+7 marks "upright", which is where the text departs from the italic style.
  EXPECT_THAT(ReadShape(HandBuilt),
              ElementsAre("P:Title", "P:Plain bold both bold under b6+14 i11+4 u21+5", "P:Indented upright i9+7", "B",
                          "P:After the break", "S3", "P:New section"));
  EXPECT_EQ(Reader->Failure(), "");
  EXPECT_FALSE(Reader->EndedInGroup());

  const std::vector<TParagraphObj*> paragraphs = ParagraphsOf(*Read);
  std::vector<std::string> names;
  for (TParagraphObj* paragraph : paragraphs) names.push_back(paragraph->Style->GetName());
  EXPECT_THAT(names, ElementsAre("Heading", "Normal", "Quote", "Normal", "Normal"));

  const TStyleObj& heading = *ReadStyles().FindByName("Heading");
  EXPECT_EQ(heading.GetFace(), "Arial");
  EXPECT_EQ(heading.GetSize(), 16);
  EXPECT_EQ(heading.GetStyle(), fsBold);
  EXPECT_EQ(heading.ParaData.GetSpaceBefore(), 240);
  EXPECT_EQ(ReadStyles().FindByName("Quote")->ParaData.GetLeftIndent(), 720);

  const TParaData& title = paragraphs[0]->GetFormat();
  EXPECT_EQ(title.GetSpaceBefore(), 240);
  EXPECT_EQ(title.GetSpaceAfter(), 120);
  // Neither the style nor the paragraph has an "\sl", so this is the leading of size 16: 16 * 24 =
  // 384.
  EXPECT_EQ(title.GetLineSpacing(), 384);
  const TParaData& indented = paragraphs[2]->GetFormat();
  EXPECT_EQ(indented.GetLeftIndent(), 720);
  EXPECT_EQ(indented.GetRightIndent(), 360);
  EXPECT_EQ(indented.GetFirstIndent(), -360);
  EXPECT_EQ(indented.GetSpaceBefore(), 120);
  EXPECT_EQ(indented.GetSpaceAfter(), 60);
  EXPECT_EQ(indented.GetLineSpacing(), 360);

  // One line after another, the break and the section on lines of their
  // own.
  int32_t y = -1;
  // The start value -1 lets the first object stand at y 0. The comparison is strict, so two
  // objects on one line, such as a break beside a paragraph, would fail.
  for (TObject* item : *Read) {
    EXPECT_GT(static_cast<TDisplayObj*>(item)->GetY(TAnchor::TopLeft), y);
    y = static_cast<TDisplayObj*>(item)->GetY(TAnchor::TopLeft);
  }
  const TPageSetupObj* section = nullptr;
  for (TObject* item : *Read)
    if (auto* setup = dynamic_cast<TPageSetupObj*>(item)) section = setup;
  ASSERT_NE(section, nullptr);
  const TMarginCtrlObj& margins = *section->FindControl<TMarginCtrlObj>();
  EXPECT_EQ(margins.LeftMargin, 254);
  EXPECT_EQ(margins.RightMargin, 127);
  // The section's left margin moves only the paragraphs after it. The one before the "\sect" stays
  // at the document's margin.
  EXPECT_EQ(paragraphs[4]->GetX(TAnchor::TopLeft), 254);
  EXPECT_EQ(paragraphs[3]->GetX(TAnchor::TopLeft), DefaultMargin);
}

TEST_F(RTFRoundTripTest, TheProgramsOwnRTFReadsBackWithoutItsEquations) {
  TStyleList& sheet = *Defaults->Styles;
  // The styles go into the sheet of the defaults, which is the one the export below writes, and
  // the paragraphs point at them.
  TStyleObj& heading = *sheet.AddCopy("Heading", sheet.BaseStyle());
  heading.SetStyle(fsBold);
  heading.SetSize(16);
  heading.ParaData.SetLineSpacing(384);
  TStyleObj& quote = *sheet.AddCopy("Quote", sheet.BaseStyle());
  quote.SetStyle(fsItalic);
  quote.ParaData.SetLeftIndent(720);

  TParagraphObj* title = AddText(0, "Title");
  title->SetStyle(&heading);
  TParagraphObj* plain = AddText(Doc->Bottom, "Plain bold and\tunder");
  // The paragraph has no such run yet, and applying RemoveAttr puts it there, as the rows "b6+4"
  // and "u15+5" below show. The tab counts as one character: "Plain bold and" is 14 long, the tab
  // is at 14 and "under" starts at 15.
  plain->ApplyFormat(TFormatCmdObj::RemoveAttr(std::make_unique<TAttrObj>(6, 4, akBold)));
  plain->ApplyFormat(TFormatCmdObj::RemoveAttr(std::make_unique<TAttrObj>(15, 5, akUnderline)));
  TParagraphObj* quoted = AddText(Doc->Bottom, "Quoted with a range");
  quoted->SetStyle(&quote);
  // The style is italic, so this run makes "Quoted" upright, and it has to come back as a run and
  // not as a change of style.
  quoted->ApplyFormat(TFormatCmdObj::RemoveAttr(std::make_unique<TAttrObj>(0, 6, akItalic)));
  quoted->EditFormat().SetRightIndent(360);
  quoted->EditFormat().SetAlignment(AlignCentre);
  TParagraphObj* bulleted = AddText(Doc->Bottom, "Bulleted");
  // The bullet must not turn into characters of the paragraph: the row read back is plain
  // "P:Bulleted".
  bulleted->BulletOn();
  // The equation is laid out before the bottom is recomputed, so that the page break is placed
  // below its final extent.
  Doc->NewEquation(test::Left, Doc->Bottom)->Layout(Surface);
  Doc->RecomputeBottom();
  AddHardBreak(Doc->Bottom);
  AddText(Doc->Bottom, "After the break");
  // Both margins are whole numbers of twips, 254 for 1440 and 381 for 2160, so the trip through
  // RTF loses nothing to rounding and they can be compared exactly.
  AddSection(Doc->Bottom, TBreakKind::NewPageSection, 254, 381);
  AddText(Doc->Bottom, "In the section");

  const std::string rtf = RTFDocument(1, *Defaults, *Doc, Surface);
  ReadText(rtf);
  EXPECT_EQ(Reader->Failure(), "");
  EXPECT_FALSE(Reader->EndedInGroup());
  // The row "O" is the equation, the one object that does not come back. All other rows must
  // return in the same order.
  std::vector<std::string> written;
  for (const std::string& row : Describe(*Doc))
    if (row != "O") written.push_back(row);
  EXPECT_EQ(Describe(*Read), written);
  // The literal rows are needed beside the comparison above, which would also hold if both
  // documents were described wrongly in the same way.
  EXPECT_THAT(Describe(*Read),
              ElementsAre("P:Title", "P:Plain bold and\tunder b6+4 u15+5", "P:Quoted with a range i0+6", "P:Bulleted",
                          "B", "P:After the break", "S2", "P:In the section"));

  const std::vector<TParagraphObj*> before = ParagraphsOf(*Doc);
  const std::vector<TParagraphObj*> after = ParagraphsOf(*Read);
  // The loop uses the index of one list in the other, so a difference in length has to end the
  // test here.
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t i = 0; i < before.size(); ++i) {
    SCOPED_TRACE(before[i]->GetText());
    // Styles are compared by name because the two documents have separate sheets, and the pointers
    // differ even where the styles are equal.
    EXPECT_EQ(after[i]->Style->GetName(), before[i]->Style->GetName());
    const TParaData& was = before[i]->GetFormat();
    const TParaData& is = after[i]->GetFormat();
    EXPECT_EQ(is.GetLeftIndent(), was.GetLeftIndent());
    EXPECT_EQ(is.GetRightIndent(), was.GetRightIndent());
    EXPECT_EQ(is.GetLineSpacing(), was.GetLineSpacing());
    EXPECT_EQ(is.GetAlignment(), was.GetAlignment());
  }
  const TStyleObj& back = *ReadStyles().FindByName("Heading");
  EXPECT_EQ(back.GetStyle(), fsBold);
  EXPECT_EQ(back.GetSize(), 16);
  EXPECT_EQ(back.ParaData.GetLineSpacing(), 384);
  EXPECT_EQ(ReadStyles().FindByName("Quote")->ParaData.GetLeftIndent(), 720);

  const TPageSetupObj* section = nullptr;
  for (TObject* item : *Read)
    if (auto* setup = dynamic_cast<TPageSetupObj*>(item)) section = setup;
  // The pointer is dereferenced below, so a missing section must stop the test at this line.
  ASSERT_NE(section, nullptr);
  EXPECT_EQ(section->FindControl<TMarginCtrlObj>()->LeftMargin, 254);
  EXPECT_EQ(section->FindControl<TMarginCtrlObj>()->RightMargin, 381);
}

}  // namespace
}  // namespace tavlin
