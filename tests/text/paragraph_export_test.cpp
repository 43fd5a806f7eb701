/*
 * Compares the RTF, HTML and plain text written for formatted paragraphs with the expected output.
 * Each test builds a paragraph, changes its ranges, style or format, and hands one of the writers
 * to ExportedText, which returns what the writer put on the stream. The RTF writer also updates a
 * context passed in by the caller, and the HTML writer takes a drawing surface.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "text/paragraph_fixtures.h"

namespace tavlin::test {
namespace {

class ParagraphExportFixture : public TParagraphTest {
protected:
  // "plain bold it<tab>jump." with bold, italic, a tab and a jump.
  std::unique_ptr<TParagraphObj> Mixed() const {
    auto paragraph = Make("plain bold it\tjump.");
    Mark(*paragraph, akBold, 6, 4);
    Mark(*paragraph, akItalic, 11, 2);
    Jump(*paragraph, 14, 4, "/docs/next.equ");
    return paragraph;
  }
};

TEST_F(ParagraphExportFixture, RichTextFormat) {
  auto paragraph = Mixed();
  // The selection starts inside "plain" and ends inside "bold", yet the RTF below keeps each word
  // in one group: a selection must not split the exported runs.
  paragraph->SetSelection(2, 8);
  paragraph->Layout(Fixed.DC);
  TRTFContext context;
  const std::string rtf = ExportedText([&](TExportStream& s) { paragraph->WriteRTF(s, context); });
  EXPECT_EQ(rtf,
            "\\pard\\s0\\f0\\fs24\\fi0\\li0\\ri0\\sb0\\sa0\\sl288"
            "{plain }{\\b bold}{ }{\\i it}\\tab{jump}{.}\r\n\\par");
  EXPECT_EQ(context.Origin.Y, paragraph->GetY(TAnchor::BottomLeft));
  // Writing leaves the layout as it was.
  EXPECT_TRUE(paragraph->IsLayoutValid());
  EXPECT_EQ(paragraph->Lines().size(), 1u);
}

TEST_F(ParagraphExportFixture, HypertextAndPlainText) {
  auto paragraph = Mixed();
  const std::string html = ExportedText([&](TExportStream& s) { paragraph->WriteHTML(s, Fixed.DC, THTMLEquData{}); });
  EXPECT_EQ(html, "<p>plain <strong>bold</strong> <i>it</i> jump.</p>\r\n");
  const std::string text = ExportedText([&](TExportStream& s) { paragraph->WriteText(s); });
  EXPECT_EQ(text, "plain bold it\tjump.\r\n");
}

// A bold range flips the bold of the style instead of adding to it. Over a bold underlined style,
// "a" loses its bold and keeps the underline, so tags have to come from the resulting font and not
// from the range kinds.
TEST_F(ParagraphExportFixture, TheEffectiveFontDecidesTheFlags) {
  TStyleObj* bold = Sheet->AddCopy("Strong", *Base());
  bold->SetStyle(fsBold | fsUnderline);
  auto paragraph = Make("ab");
  paragraph->SetStyle(bold);
  Mark(*paragraph, akBold, 0, 1);
  // "a" shows plain underlined, "b" bold underlined.
  EXPECT_EQ(ExportedText([&](TExportStream& s) { paragraph->WriteHTML(s, Fixed.DC, THTMLEquData{}); }),
            "<p><u>a</u><strong><u>b</u></strong></p>\r\n");
  TRTFContext context;
  const std::string rtf = ExportedText([&](TExportStream& s) { paragraph->WriteRTF(s, context); });
  EXPECT_NE(rtf.find("{\\ul a}{\\b\\ul b}"), std::string::npos) << rtf;
}

TEST_F(ParagraphExportFixture, BulletAlignmentTabsAndEscapes) {
  auto paragraph = Make("a{b}\\c<&>\t\t\tz");
  paragraph->BulletOn();
  // Alignment 2 is centred (\qc) and 1 is right (\qr). RTF writes one \tab for each of the three
  // tabs, while HTML reduces them to a single blank and leaves the bullet out.
  paragraph->ApplyFormat(TFormatCmdObj::Alignment(2));
  TRTFContext context;
  EXPECT_EQ(ExportedText([&](TExportStream& s) { paragraph->WriteRTF(s, context); }),
            "\\pard\\s0\\f0\\fs24\\fi-720\\li720\\ri0\\sb0\\sa0\\sl288\\qc"
            "{\\pntext\\pard\\plain\\s0\\f0\\fs24 \\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnhang{\\pntxtb \\bullet}}"
            "{a\\{b\\}\\\\c<&>}\\tab\\tab\\tab{z}\r\n\\par");
  EXPECT_EQ(ExportedText([&](TExportStream& s) { paragraph->WriteHTML(s, Fixed.DC, THTMLEquData{}); }),
            "<p>a{b}\\c&lt;&amp;&gt; z</p>\r\n");
  paragraph->ApplyFormat(TFormatCmdObj::Alignment(1));
  EXPECT_NE(ExportedText([&](TExportStream& s) { paragraph->WriteRTF(s, context); }).find("\\sl288\\qr{"),
            std::string::npos);
}

}  // namespace
}  // namespace tavlin::test
