/*
 * Checks the strings a document exports as RTF, plain text and HTML. Each test puts paragraphs or
 * breaks at chosen heights, exports the whole document and compares the result, so the gaps
 * between objects, in lines of 51, decide how many line ends are expected.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "display/display_obj.h"
#include "document/document_fixtures.h"

namespace tavlin::test {
namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::StartsWith;

class OutputTest : public TDocumentTest {
protected:
  std::string RTF() {
    return ExportedText([&](TExportStream& s) { Doc->WriteRTF(s, Surface, 1); });
  }
};

// Three empty lines between "one" (ending at 51) and "two" (at 204).
TEST_F(OutputTest, RTFTurnsTheLinesBetweenObjectsIntoEmptyParagraphs) {
  AddText(0, "one");
  AddText(204, "two");
  const std::string rtf = RTF();
  EXPECT_THAT(rtf,
              StartsWith("\\paperw12240\\paperh15840\\margl720\\margr720\\margt720\\margb720\\pard\\plain \\pard"));
  // The first \par ends "one" itself; the three after \pard fill the gap, (204 - 51) / 51 = 3.
  EXPECT_THAT(rtf, HasSubstr("one}\r\n\\par\\s0\\f0\\pard\r\n\\par\r\n\\par\r\n\\par\\pard"));
  EXPECT_THAT(rtf, EndsWith("two}\r\n\\par"));
}

TEST_F(OutputTest, AnEmptyDocumentWritesItsPageSetupOnly) {
  EXPECT_EQ(RTF(), "\\paperw12240\\paperh15840\\margl720\\margr720\\margt720\\margb720\\pard\\plain ");
  EXPECT_FALSE(Doc->PlainText().has_value());
}

TEST_F(OutputTest, PlainTextPutsALineEndForEveryLineBetween) {
  AddText(0, "one");
  AddText(153, "two");
  AddHardBreak(300);
  // Three line ends part the texts: one for the line of "one" and (153 - 51) / 51 = 2 for the gap.
  EXPECT_EQ(Doc->PlainText(), std::optional<std::string>("\r\none\r\n\r\n\r\ntwo\r\n"));
}

TEST_F(OutputTest, PlainTextOfBreaksAloneIsNone) {
  AddHardBreak(0);
  EXPECT_FALSE(Doc->PlainText().has_value());
}

// A damaged position must not make the writers write without end.
TEST_F(OutputTest, AGapOfAnyLengthWritesAtMostABoundedNumberOfLines) {
  AddText(0, "one");
  AddText(2000000000, "far");
  const std::string rtf = RTF();
  std::size_t lines = 0;
  for (std::size_t at = rtf.find("\r\n\\par"); at != std::string::npos; at = rtf.find("\r\n\\par", at + 1)) ++lines;
  // The 2 are the paragraphs' own \par. At 51 a line the gap would otherwise ask for some 39
  // million more.
  EXPECT_EQ(lines, 2u + MaxEmptyLines);
  EXPECT_THAT(*Doc->PlainText(), EndsWith("far"));
}

TEST_F(OutputTest, TextAndHTMLOfEveryObjectInOrder) {
  AddText(0, "one");
  AddText(51, "two");
  const std::string text = ExportedText([&](TExportStream& s) { Doc->WriteTextAll(s); });
  EXPECT_LT(text.find("one"), text.find("two"));
  const std::string html = ExportedText([&](TExportStream& s) { Doc->WriteHTMLAll(s, Surface, THTMLEquData{}); });
  EXPECT_THAT(html, StartsWith("<body><p>one"));
  EXPECT_THAT(html, EndsWith("</body>"));
  EXPECT_LT(html.find("one"), html.find("two"));
}

}  // namespace
}  // namespace tavlin::test
