/*
 * Compares exported RTF byte for byte, from a single style entry up to the whole font table and
 * style sheet. Small helpers run the export into a string, and the tests vary names, faces, sizes
 * and paragraph values to show which keywords are written and which are left out. Exporting a
 * sheet numbers its fonts and styles and can add the Text style to it, so a reference to a style
 * is written after the sheet. Sizes appear in half points, so 12 points read as \fs24.
 */
#include "styles/rtf_style_sheet.h"

#include <functional>

#include <gtest/gtest.h>

#include "styles/style_list.h"
#include "styles_fixtures.h"

namespace tavlin::test {
namespace {

using RtfStyleSheetTest = TStylesTest;

// Writes one entry without a sheet; the caller supplies the numbers a sheet would otherwise
// assign. The entry leaves out the font when fontNumber equals defaultFont, except for index 0.
std::string EntryOf(TStyleObj& style, int16_t index, int16_t defaultFont, int16_t fontNumber) {
  return ExportedText([&](TExportStream& s) { style.WriteStyleSheetEntry(s, index, defaultFont, fontNumber); });
}

std::string SheetOf(TStyleList& sheet) {
  return ExportedText([&](TExportStream& s) { WriteFontTableAndStyleSheet(s, sheet); });
}

// Starts from a copy of the sheet's base style and overrides face, size in points and line
// spacing. The sheet owns the style, so the reference is good while the sheet keeps it.
TStyleObj& AddStyle(TStyleList& sheet, const std::string& name, const std::string& face, int points, int16_t leading) {
  TStyleObj& style = *sheet.AddCopy(name, sheet.BaseStyle());
  style.SetFace(face);
  style.SetSize(points);
  style.ParaData.SetLineSpacing(leading);
  return style;
}

TEST_F(RtfStyleSheetTest, TheEntriesOfAFirstStyleNamedText) {
  TStyleList sheet;
  TStyleObj& text = sheet.TextStyle();
  // Index 0 states its font, size and \snext0 even though they are the defaults.
  EXPECT_EQ(EntryOf(text, 0, 0, 0), "{\\s0\\f0\\fs24\\snext0\\sl288 Text;}");
  text.SetStyle(fsItalic);
  // With a character attribute there are two spaces before the name, without one a single space.
  EXPECT_EQ(EntryOf(text, 0, 0, 0), "{\\s0\\f0\\fs24\\snext0\\sl288\\i  Text;}");
  EXPECT_EQ(text.RTFStyleNumber, 0);
  EXPECT_EQ(text.RTFFontNumber, 0);
}

TEST_F(RtfStyleSheetTest, EntriesStateWhatDiffersFromTheDefaults) {
  // Every row changes a new style named S. At an index other than 0 the default font and 12 points
  // are left out, while \sl is written in all rows. Strike-out has no keyword here: alone it gives
  // the same entry as the defaults.
  const struct {
    const char* What;
    std::function<void(TStyleObj&)> Change;
    int16_t Index, FontNumber;
    const char* Expected;
  } rows[] = {
      {"defaults", [](TStyleObj&) {}, 1, 0, "{\\s1\\sl288 S;}"},
      {"another font", [](TStyleObj&) {}, 2, 1, "{\\s2\\f1\\sl288 S;}"},
      {"10 points", [](TStyleObj& s) { s.SetSize(10); }, 1, 0, "{\\s1\\fs20\\sl288 S;}"},
      {"16 points", [](TStyleObj& s) { s.SetSize(16); }, 1, 0, "{\\s1\\fs32\\sl288 S;}"},
      {"first style at 10 points", [](TStyleObj& s) { s.SetSize(10); }, 0, 3, "{\\s0\\f3\\fs20\\snext0\\sl288 S;}"},
      {"paragraph values",
       [](TStyleObj& s) {
         // Six different numbers, so that two swapped keywords would show. RTF measures them in
         // twips, 1440 to the inch: -360 is a quarter of an inch to the left.
         s.ParaData.SetFirstIndent(-360);
         s.ParaData.SetLeftIndent(720);
         s.ParaData.SetRightIndent(144);
         s.ParaData.SetSpaceBefore(60);
         s.ParaData.SetSpaceAfter(80);
         s.ParaData.SetLineSpacing(300);
       },
       1, 0, "{\\s1\\fi-360\\li720\\ri144\\sb60\\sa80\\sl300 S;}"},
      {"bold underline strike-out", [](TStyleObj& s) { s.SetStyle(fsBold | fsUnderline | fsStrikeOut); }, 1, 0,
       "{\\s1\\sl288\\b\\ul  S;}"},
      {"strike-out alone", [](TStyleObj& s) { s.SetStyle(fsStrikeOut); }, 1, 0, "{\\s1\\sl288 S;}"},
      {"special characters", [](TStyleObj& s) { s.SetName("a{b}\\c"); }, 1, 0, "{\\s1\\sl288 a\\{b\\}\\\\c;}"},
  };
  for (const auto& row : rows) {
    TStyleObj style;
    // Named before the change, because one row replaces the name with its own.
    style.SetName("S");
    row.Change(style);
    EXPECT_EQ(EntryOf(style, row.Index, 0, row.FontNumber), row.Expected) << row.What;
  }
}

TEST_F(RtfStyleSheetTest, TheFontTableAndStyleSheetOfASheet) {
  TStyleList sheet;
  // Fonts are numbered as the styles, in name order, first use them: Code gets 0, Head 1 and Note
  // 2. Text shares font 2 with Note, which is also the default in \deff2, so neither of these two
  // names its font.
  AddStyle(sheet, "Code", "Courier New", 10, 240);
  AddStyle(sheet, "Head", "Arial", 16, 384).SetStyle(fsBold);
  AddStyle(sheet, "Note", "Times New Roman", 12, 288);
  sheet.TextStyle();
  EXPECT_EQ(SheetOf(sheet),
            "\\deff2{\\fonttbl{\\f0\\fmodern Courier New;}{\\f1\\fswiss Arial;}{\\f2\\froman Times New Roman;}}"
            "{\\stylesheet{\\s0\\f0\\fs20\\snext0\\sl240 Code;}{\\s1\\f1\\fs32\\sl384\\b  Head;}"
            "{\\s2\\sl288 Note;}{\\s3\\sl288 Text;}}");
  // The reference uses the numbers given during the export above: Head was the second style with
  // the second font.
  TStyleObj& head = *sheet.FindByName("Head");
  EXPECT_EQ(ExportedText([&](TExportStream& s) { head.WriteStyleRef(s); }), "\\s1\\f1");
}

TEST_F(RtfStyleSheetTest, ASecondStyleOfTheFirstsFaceAndSizeNamesNeither) {
  TStyleList sheet;
  AddStyle(sheet, "A", "Times New Roman", 12, 288);
  // B leaves out font and size because they are the defaults, font 0 and 12 points, although A
  // just before it states both for being first. Text appears as a third entry without having been
  // added here.
  AddStyle(sheet, "B", "Times New Roman", 12, 288);
  EXPECT_EQ(SheetOf(sheet),
            "\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}}"
            "{\\stylesheet{\\s0\\f0\\fs24\\snext0\\sl288 A;}{\\s1\\sl288 B;}{\\s2\\sl288 Text;}}");
}

TEST_F(RtfStyleSheetTest, SizesOtherThanTwelvePointsAreAlwaysStated) {
  TStyleList sheet;
  AddStyle(sheet, "A", "Times New Roman", 10, 240);
  // B has A's size and still writes \fs20: the size is measured against 12 points, not against the
  // first style. The font, being the default, is left out as before.
  AddStyle(sheet, "B", "Times New Roman", 10, 240);
  sheet.TextStyle().SetSize(10);
  EXPECT_EQ(SheetOf(sheet),
            "\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}}"
            "{\\stylesheet{\\s0\\f0\\fs20\\snext0\\sl240 A;}{\\s1\\fs20\\sl240 B;}{\\s2\\fs20\\sl288 Text;}}");
}

TEST_F(RtfStyleSheetTest, TheTextStyleIsMadeForTheDefaultFont) {
  TStyleList sheet;
  AddStyle(sheet, "A", "Arial", 12, 288);
  EXPECT_EQ(SheetOf(sheet),
            "\\deff1{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times New Roman;}}"
            "{\\stylesheet{\\s0\\f0\\fs24\\snext0\\sl288 A;}{\\s1\\sl288 Text;}}");
  // One style went in and two are there afterwards: the export itself added Text, whose face gives
  // the default font its entry in the table.
  EXPECT_EQ(sheet.GetCount(), 2);
}

TEST_F(RtfStyleSheetTest, FacesAreEscapedAndAFaceWithoutAFontIsNil) {
  // With fonts refused there is no family to look up, so the table falls back to \fnil but still
  // writes the escaped face.
  RefuseFonts = true;
  TStyleList sheet;
  sheet.TextStyle().SetFace("Odd{Face}\\");
  EXPECT_EQ(SheetOf(sheet),
            "\\deff0{\\fonttbl{\\f0\\fnil Odd\\{Face\\}\\\\;}}{\\stylesheet{\\s0\\f0\\fs24\\snext0\\sl288 Text;}}");
}

TEST_F(RtfStyleSheetTest, FamilyKeywordsByPitchAndFamily) {
  // The family is the byte divided by 16: 16 to 31 give 1 and \froman, 80 to 95 give 5 and
  // \fdecor. The low four bits play no part, so the rows take both ends of each range; 0 and
  // anything from 6 up give \fnil.
  const struct {
    int Byte;
    const char* Keyword;
  } rows[] = {{0, "\\fnil"},    {15, "\\fnil"},    {16, "\\froman"},  {31, "\\froman"},  {32, "\\fswiss"},
              {47, "\\fswiss"}, {48, "\\fmodern"}, {63, "\\fmodern"}, {64, "\\fscript"}, {79, "\\fscript"},
              {80, "\\fdecor"}, {95, "\\fdecor"},  {96, "\\fnil"},    {255, "\\fnil"}};
  for (const auto& row : rows) EXPECT_STREQ(FamilyKeywordOf(uint8_t(row.Byte)), row.Keyword) << row.Byte;
}

TEST_F(RtfStyleSheetTest, TheInstalledFacesHaveThePlatformsPitchAndFamily) {
  // In hexadecimal the first digit is the family: 0x17 is 23, in the \froman range, 0x27 is 39,
  // \fswiss, and 0x36 is 54, \fmodern.
  const struct {
    const char* Face;
    int Byte;
  } rows[] = {{"Times New Roman", 0x17}, {"Arial", 0x27}, {"Courier New", 0x36}};
  for (const auto& row : rows) {
    TStyleObj style;
    style.SetFace(row.Face);
    const TFontSpec* font = style.MakeFont(style.GetHeight(), 50, 0);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(PitchAndFamilyOf(*font), row.Byte) << row.Face;
  }
}

TEST(RtfEscapedTest, EscapesBackslashAndBraces) {
  EXPECT_EQ(RTFEscaped("plain text"), "plain text");
  // Three characters become six, a backslash before each. In the next check the byte E9 and the
  // semicolon pass through unchanged.
  EXPECT_EQ(RTFEscaped("\\{}"), "\\\\\\{\\}");
  EXPECT_EQ(RTFEscaped("caf\xE9;"), "caf\xE9;");
}

}  // namespace
}  // namespace tavlin::test
