// RTF that a real word processor writes: LibreOffice turns a document of
// styled paragraphs (a heading, bold, italic and underlined words, an
// indented paragraph with a tab, a page break) into RTF, and the reader
// imports it with its paragraphs, attributes, styles and breaks.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "harness/office_tools.h"
#include "interchange/rtf_fixtures.h"

namespace tavlin {
namespace {

using test::ParagraphsOf;
using ::testing::ElementsAre;

using RTFOfficeTest = test::TRTFTest;

// A flat OpenDocument text: "Standard" and "Heading 1" as LibreOffice
// names them, an indented style of our own, and automatic styles for the
// words and the page break.
constexpr char FlatDocument[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.text">
 <office:styles>
  <style:style style:name="Standard" style:family="paragraph">
   <style:text-properties style:font-name="Liberation Serif" fo:font-size="12pt"/>
  </style:style>
  <style:style style:name="Heading_20_1" style:display-name="Heading 1" style:family="paragraph"
   style:parent-style-name="Standard">
   <style:paragraph-properties fo:margin-top="0.2in" fo:margin-bottom="0.1in"/>
   <style:text-properties fo:font-size="18pt" fo:font-weight="bold"/>
  </style:style>
  <style:style style:name="Indented" style:family="paragraph" style:parent-style-name="Standard">
   <style:paragraph-properties fo:margin-left="0.5in" fo:margin-right="0.25in" fo:text-indent="0.25in"/>
  </style:style>
 </office:styles>
 <office:automatic-styles>
  <style:style style:name="B" style:family="text"><style:text-properties fo:font-weight="bold"/></style:style>
  <style:style style:name="I" style:family="text"><style:text-properties fo:font-style="italic"/></style:style>
  <style:style style:name="U" style:family="text"><style:text-properties style:text-underline-style="solid"
   style:text-underline-width="auto" style:text-underline-color="font-color"/></style:style>
  <style:style style:name="PB" style:family="paragraph" style:parent-style-name="Standard">
   <style:paragraph-properties fo:break-before="page"/></style:style>
 </office:automatic-styles>
 <office:body><office:text>
  <text:h text:style-name="Heading_20_1" text:outline-level="1">Introduction</text:h>
  <text:p text:style-name="Standard">Plain <text:span text:style-name="B">bold</text:span> and <text:span
   text:style-name="I">italic</text:span> and <text:span text:style-name="U">underlined</text:span> words.</text:p>
  <text:p text:style-name="Indented">An indented<text:tab/>paragraph with a tab.</text:p>
  <text:p text:style-name="PB">After the page break.</text:p>
 </office:text></office:body>
</office:document>
)";

// The flat document goes to a temporary folder, LibreOffice converts it there, and the resulting
// bytes go through the fixture's reader. The expected numbers follow from the XML above, with its
// inches turned into twips, 1440 to the inch.
TEST_F(RTFOfficeTest, LibreOfficeRTFImportsWithParagraphsAttributesStylesAndBreaks) {
  // Without LibreOffice there is no RTF to read, so the test is skipped instead of failing.
  if (!test::HaveOffice()) GTEST_SKIP() << "LibreOffice is not installed";
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  QFile source(folder.filePath("styled.fodt"));
  ASSERT_TRUE(source.open(QIODevice::WriteOnly));
  source.write(FlatDocument);
  // Closing writes out what QFile still buffers; LibreOffice, a separate process, could otherwise
  // find the file incomplete.
  source.close();
  QByteArray output;
  const QString converted = test::OfficeConvert(source.fileName(), "rtf", folder.path(), &output);
  // An empty name means that no file was made; the output of the tool then goes into the failure
  // message.
  ASSERT_FALSE(converted.isEmpty()) << output.toStdString();
  QFile rtf(converted);
  ASSERT_TRUE(rtf.open(QIODevice::ReadOnly));
  const QByteArray text = rtf.readAll();

  // The view only refers to the bytes of text, which has to stay alive during the read. The
  // explicit size keeps a zero byte from cutting the input short.
  ReadText(std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
  // The collection alone does not show whether the reading went wrong or stopped inside a group,
  // so both are asked of the reader before the content is compared.
  EXPECT_EQ(Reader->Failure(), "");
  EXPECT_FALSE(Reader->EndedInGroup());
  // The runs count characters from the start of the paragraph: "Plain " is 6 long, so bold is 6+4;
  // "Plain bold and " is 15, so italic is 15+6; five more for " and " put the underline at 26+10.
  // The break-before property of the last paragraph arrives as an object of its own, "B", ahead of
  // it.
  EXPECT_THAT(test::Describe(*Read),
              ElementsAre("P:Introduction", "P:Plain bold and italic and underlined words. b6+4 i15+6 u26+10",
                          "P:An indented\tparagraph with a tab.", "B", "P:After the page break."));

  // The list leaves out the page break, so "After the page break." is index 3 here though it is
  // the fifth object read.
  const std::vector<TParagraphObj*> paragraphs = ParagraphsOf(*Read);
  const TStyleObj& heading = *paragraphs[0]->Style;
  // The style arrives under its display name, not as the encoded Heading_20_1.
  EXPECT_EQ(heading.GetName(), "Heading 1");
  // Only the bold bit is tested; other bits of the style may be set without failing here.
  EXPECT_EQ(heading.GetStyle() & fsBold, fsBold);
  EXPECT_EQ(heading.GetSize(), 18);
  // 0.2 inch above is 0.2 * 1440 = 288 twips, and 0.1 inch below is 144.
  EXPECT_EQ(paragraphs[0]->GetFormat().GetSpaceBefore(), 288);
  EXPECT_EQ(paragraphs[0]->GetFormat().GetSpaceAfter(), 144);
  // LibreOffice's "Standard" is called "Normal" in RTF. The last paragraph comes back under that
  // name too, since its automatic style PB only adds the page break to Standard.
  for (int i : {1, 3}) EXPECT_EQ(paragraphs[static_cast<std::size_t>(i)]->Style->GetName(), "Normal");
  EXPECT_EQ(paragraphs[1]->Style->GetFace(), "Liberation Serif");
  EXPECT_EQ(paragraphs[1]->Style->GetSize(), 12);
  const TParagraphObj& indented = *paragraphs[2];
  EXPECT_EQ(indented.Style->GetName(), "Indented");
  // Half an inch is 720 twips, and the quarter inch on the right is 360.
  EXPECT_EQ(indented.GetFormat().GetLeftIndent(), 720);
  EXPECT_EQ(indented.GetFormat().GetRightIndent(), 360);
  // The first line is measured from the left indent, not from the margin: 360, where a distance
  // from the margin would be 720 + 360 = 1080.
  EXPECT_EQ(indented.GetFormat().GetFirstIndent(), 360);
  // The paragraphs draw in the document's own sheet, which took the
  // styles in.
  for (TParagraphObj* paragraph : paragraphs) EXPECT_GE(ReadStyles().IndexOf(paragraph->Style), 0);
}

}  // namespace
}  // namespace tavlin
