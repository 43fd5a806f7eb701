// The RTF reader on small texts: what it builds, where the read stops, and
// how it holds hostile input (values beyond their fields, deep groups,
// binary data, unknown and starred groups) to sound values.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "interchange/rtf_fixtures.h"
#include "styles/rtf_style_sheet.h"
#include "text/control_obj.h"

namespace tavlin {
namespace {

using test::Describe;
using test::ParagraphsOf;
using ::testing::ElementsAre;
using Shape = std::vector<std::string>;
using namespace std::string_literals;

using RTFReaderTest = test::TRTFTest;

// The example of "\par" without any style sheet: two paragraphs in the
// document's default style, one line apart.
TEST_F(RTFReaderTest, ParagraphsWithoutAStyleSheetStandOneLineApartInTheDefaultStyle) {
  // The blank after "\rtf1" and after "\par" only ends the control word, so neither reaches the
  // text. The last "\par" closes "World" and opens no third paragraph, hence exactly two rows.
  EXPECT_THAT(ReadShape("{\\rtf1 Hello\\par World\\par}"), ElementsAre("P:Hello", "P:World"));
  EXPECT_EQ(Reader->Failure(), "");
  EXPECT_EQ(ParagraphAt(1).GetY(TAnchor::TopLeft) - ParagraphAt(0).GetY(TAnchor::TopLeft), Read->DefaultLineHeight());
  EXPECT_EQ(ParagraphAt(0).Style, &ReadStyles().TextStyle());
  EXPECT_EQ(ParagraphAt(1).Style, &ReadStyles().TextStyle());
}

// Empty paragraphs before the first object add nothing (there is no line
// yet); after it each adds one empty line.
TEST_F(RTFReaderTest, EmptyParagraphsAddLinesOnlyAfterTheFirstObject) {
  // The two leading "\par" leave "a" at y 0. Of the three after "a" the first ends its line and
  // the other two add empty ones, so "b" stands at 0 + 3 line heights.
  EXPECT_THAT(ReadShape("{\\rtf1\\par\\par a\\par\\par\\par b\\par}"), ElementsAre("P:a", "P:b"));
  EXPECT_EQ(ParagraphAt(0).GetY(TAnchor::TopLeft), 0);
  EXPECT_EQ(ParagraphAt(1).GetY(TAnchor::TopLeft), 3 * Read->DefaultLineHeight());
}

// Expected is usually a list of Describe rows, but the test of "\plain" further down reuses the
// struct with a single style name in it.
struct TShapeCase {
  std::string Rtf;
  Shape Expected;
};

// Characters, escapes and groups: what reaches the text.
TEST_F(RTFReaderTest, TextEscapesAndSkippedGroups) {
  // A row is "P:" and the text, then one entry per run: the attribute's letter, its start offset
  // and its length, so "b1+1" is one bold character at offset 1. "B" is a page break, and "S" with
  // a number is a section with its break kind. The case with "\0" needs the s suffix, as a plain
  // literal would be cut at that byte. Its closing brace would give "Stack underflow" if the read
  // went past the zero, so the empty failure shows that the read ends there.
  const TShapeCase cases[] = {
      {"{\\rtf1 a{\\b b}c\\par}", {"P:abc b1+1"}},
      {"{\\rtf1 x{\\*\\anything y}z\\par}", {"P:xz"}},
      {"{\\rtf1 x{\\pict\\wmetafile8 0a1b2c}z\\par}", {"P:xz"}},
      {"{\\rtf1 x{\\header h\\par}{\\info{\\title t}}{\\footnote f}z\\par}", {"P:xz"}},
      {"{\\rtf1 x{\\unknown y}z\\par}", {"P:xyz"}},
      {"{\\rtf1 caf\\'e9\\par}", {"P:caf\xe9"}},
      {"{\\rtf1 \\{\\}\\\\\\tab\\emdash\\bullet\\lquote\\rdblquote\\par}", {"P:{}\\\t\x97\x95\x91\x94"}},
      {"{\\rtf1 \\Unknown\\~word\\par}", {"P:nknownword"}},
      {"{\\rtf1 line\r\nbreaks\n\\par}", {"P:linebreaks"}},
      {"{\\rtf1 a\\par}\0b\\par}"s, {"P:a"}},
      {"{\\rtf1 a\\b b\\b0 c\\i\\ul d\\par}", {"P:abcd b1+1 i3+1 u3+1"}},
      {"{\\rtf1 a\\b b\\b c\\par}", {"P:abc b1+2"}},
      {"{\\rtf1 a\\b2 b\\par}", {"P:ab"}},
      {"{\\rtf1 a\\ul b\\ulnone c\\par}", {"P:abc u1+1"}},
      {"{\\rtf1 a\\page b\\par}", {"P:a", "B", "P:b"}},
      {"{\\rtf1 a\\par\\pard\\pagebb b\\par}", {"P:a", "B", "P:b"}},
      {"{\\rtf1 a\\sect b\\par}", {"P:a", "S3", "P:b"}},
      {"{\\rtf1 a\\par\\sect\\sectd\\sbkpage b\\par\\sect\\sbknone c\\par}", {"P:a", "S2", "P:b", "S3", "P:c"}},
  };
  // One Reader serves all the cases, so each case also relies on the read before it leaving
  // nothing behind.
  for (const TShapeCase& c : cases) {
    EXPECT_EQ(ReadShape(c.Rtf), c.Expected) << c.Rtf;
    EXPECT_EQ(Reader->Failure(), "") << c.Rtf;
  }
}

// Bad is set between "{\rtf1 kept\par " and a final "}", so an entry must be written with that
// closing brace in mind.
struct TFailureCase {
  std::string Bad;
  const char* Message;
};

// Malformed RTF ends the read with the reader's error; what was read
// before it stays.
TEST_F(RTFReaderTest, MalformedTextEndsTheReadAndKeepsWhatCameBefore) {
  const std::string longName(MaxRTFName + 1, 'n');
  const std::string fullName(MaxRTFName, 'n');
  // The first entry closes the outer group with its first brace and has no group left for the
  // second. In "\'4" the brace that the loop appends arrives where the second hex digit belongs.
  // The two entries with a lone ";" end a table entry before any font or style was begun.
  const TFailureCase cases[] = {
      {"}}more\\par", "Stack underflow"},
      {std::string(TRTFReader::MaxGroupDepth + 1, '{') + "deep", "Stack overflow"},
      {"\\" + std::string(TRTFReader::MaxWordLetters + 1, 'a') + " x", "Invalid keyword"},
      {"\\'g0 x", "Invalid hex digit"},
      {"\\'4", "Invalid hex digit"},
      {"{\\fonttbl{\\f0 " + longName + ";}}", "Font name overflow"},
      {"{\\fonttbl;}", "Illegal font in font table"},
      {"{\\stylesheet{\\s0 " + longName + ";}}", "Style name overflow"},
      {"{\\stylesheet;}", "Illegal style in style sheet"},
  };
  // Only the first row is compared, because text read before the error may follow it. EndedInGroup
  // is false here even where groups are still open, as after "Stack overflow": it tells of a text
  // that ran out, not of a read stopped by an error.
  for (const TFailureCase& c : cases) {
    EXPECT_EQ(ReadShape("{\\rtf1 kept\\par " + c.Bad + "}").at(0), "P:kept") << c.Message;
    EXPECT_EQ(Reader->Failure(), c.Message);
    EXPECT_FALSE(Reader->EndedInGroup());
  }
  // At the limits themselves the read goes on.
  const std::string fine[] = {
      "\\" + std::string(TRTFReader::MaxWordLetters, 'a') + " x\\par",
      "{\\fonttbl{\\f0 " + fullName + ";}}{\\stylesheet{\\s0 " + fullName + ";}}",
      std::string(TRTFReader::MaxGroupDepth - 1, '{') + std::string(TRTFReader::MaxGroupDepth - 1, '}'),
  };
  // The outer "{\rtf1" already takes one level, so MaxGroupDepth - 1 further braces reach the
  // limit exactly. Together with the cases above, which go one beyond, this pins each limit from
  // both sides.
  for (const std::string& text : fine) {
    ReadText("{\\rtf1 kept\\par " + text + "}");
    EXPECT_EQ(Reader->Failure(), "") << text.substr(0, 40);
  }
}

TEST_F(RTFReaderTest, ATextCutShortEndsInsideAGroupAndKeepsItsText) {
  // There is no "\par" here, so the end of the text itself has to turn the pending characters into
  // a paragraph. The bold run is closed at the same point and covers all three characters.
  EXPECT_THAT(ReadShape("{\\rtf1 {\\b cut"), ElementsAre("P:cut b0+3"));
  EXPECT_EQ(Reader->Failure(), "");
  EXPECT_TRUE(Reader->EndedInGroup());
  // A backslash as the last character ends the text too.
  EXPECT_THAT(ReadShape("{\\rtf1 a\\"), ElementsAre("P:a"));
  // After the cut texts a complete one must give false again, so the flag belongs to the latest
  // read only.
  EXPECT_TRUE(Reader->EndedInGroup());
  ReadText("{\\rtf1 whole\\par}");
  EXPECT_FALSE(Reader->EndedInGroup());
}

// The null second argument is the defaults. The reader reports this through its result, so a
// caller has to test the returned pointer before using it.
TEST_F(RTFReaderTest, WithoutDefaultsThereIsNoDocument) {
  EXPECT_EQ(Reader->Read("{\\rtf1 x\\par}", nullptr), nullptr);
}

// Every read starts from its own tables.
TEST_F(RTFReaderTest, EachReadHasOnlyTheStylesAndFontsOfItsOwnText) {
  // The first text stops in the middle of things: its style name has no ";" and its outer group is
  // never closed. If the pending name outlived the read, the second style would be called "First"
  // instead of "st". If the font table did, font 0 would still be found.
  ReadText("{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\stylesheet{\\s0 Fir}}");
  ReadText("{\\rtf1{\\stylesheet{\\s0 st;}}\\s0 x\\par}");
  EXPECT_EQ(Reader->Styles->GetCount(), 1);
  EXPECT_EQ(Reader->Styles->At(0)->GetName(), "st");
  EXPECT_EQ(Reader->FontNumbered(0), nullptr);
}

// ---------------------------------------------------------------------------
// Hostile input

struct THostileCase {
  // Name labels the case in a failure trace. Check runs after the read, on the document just built
  // and on the reader that still holds the style and font tables of that text.
  const char* Name;
  std::string Rtf;
  const char* Failure;
  std::function<void(TDisplayCollection& read, TRTFReader& reader)> Check;
};

// A style sheet of count styles all named alike, and a paragraph in each.
std::string ManyStyles(int count) {
  // For a count of 2 this gives "{\rtf1{\stylesheet{\s0 Same;}{\s1 Same;}}\s0 x\par\s1 x\par}".
  // The styles differ in number only, so a reader that merged equal names would end up with one
  // style instead of many.
  std::string sheet = "{\\rtf1{\\stylesheet";
  std::string body;
  for (int i = 0; i < count; ++i) {
    sheet += "{\\s" + std::to_string(i) + " Same;}";
    body += "\\s" + std::to_string(i) + " x\\par";
  }
  return sheet + "}" + body + "}";
}

// Each reads without a crash, to values its fields hold, or stops with
// the reader's error; no line height is ever 0 or less.
TEST_F(RTFReaderTest, HostileInputReadsToSoundValues) {
  // The explicit return type matters: without it the lambda would return a copy of the paragraph's
  // format. The call to at(0) throws if the text gave no paragraph, which fails the test instead
  // of reading past the end.
  const auto format = [](TDisplayCollection& read) -> const TParaData& {
    return ParagraphsOf(read).at(0)->GetFormat();
  };
  const THostileCase cases[] = {
      {"parameters beyond 32 bits", "{\\rtf1\\li99999999999999999999\\ri-99999999999\\fi-99999999999 x\\par}", "",
       [&](TDisplayCollection& read, TRTFReader&) {
         // Values are held to the nearest bound of their field. The right indent has 0 as its
         // lower bound, while the first line indent may be negative and goes down to -32768.
         EXPECT_EQ(format(read).GetLeftIndent(), 32767);
         EXPECT_EQ(format(read).GetRightIndent(), 0);
         EXPECT_EQ(format(read).GetFirstIndent(), -32768);
       }},
      {"more than 30 digits", "{\\rtf1\\li" + std::string(40, '9') + "\\par}", "",
       [&](TDisplayCollection& read, TRTFReader&) {
         // A parameter takes 30 digits at most. Of the 40 nines the remaining 10 are ordinary
         // text, and the 30 that were taken still end at the upper bound.
         EXPECT_EQ(ParagraphsOf(read).at(0)->GetText(), std::string(10, '9'));
         EXPECT_EQ(format(read).GetLeftIndent(), 32767);
       }},
      {"spacing beyond 16 bits", "{\\rtf1\\sb99999999\\sa-5\\sl-2147483648 x\\par}", "",
       [&](TDisplayCollection& read, TRTFReader&) {
         EXPECT_EQ(format(read).GetSpaceBefore(), 32767);
         EXPECT_EQ(format(read).GetSpaceAfter(), 0);
         // The magnitude of -2147483648 does not fit a signed 32-bit integer, so negating it in
         // that type would overflow. The expected value is the upper bound, not a negative number
         // or 0.
         EXPECT_EQ(format(read).GetLineSpacing(), 32767);
       }},
      {"negative and zero line spacing", "{\\rtf1\\sl-300 x\\par\\pard\\sl0 y\\par}", "",
       [&](TDisplayCollection& read, TRTFReader&) {
         EXPECT_EQ(ParagraphsOf(read).at(0)->GetFormat().GetLineSpacing(), 300);
         // "\sl0" must not give a height of 0. The paragraph takes the same 288 as one without any
         // "\sl".
         EXPECT_EQ(ParagraphsOf(read).at(1)->GetFormat().GetLineSpacing(), 288);
       }},
      {"sizes beyond 16 bits",
       "{\\rtf1{\\stylesheet{\\s0\\fs99999999999 Big;}{\\s1\\fs0\\sl0 Tiny;}{\\s2\\fs1\\sl2147483647 "
       "Tall;}}\\s0 a\\par\\s1 b\\par\\s2 c\\par}",
       "",
       [&](TDisplayCollection& read, TRTFReader& reader) {
         const TStyleObj& big = *reader.Styles->FindByName("Big");
         // The line spacing of a size is 24 times the size, and it has to fit 16 bits too: 1365 *
         // 24 = 32760 fits, while 1366 * 24 = 32784 is more than 32767. So the size stops at 1365,
         // well below the bound of its own field.
         EXPECT_EQ(big.GetSize(), 1365);
         EXPECT_EQ(big.ParaData.GetLineSpacing(), 32760);
         const TStyleObj& tiny = *reader.Styles->FindByName("Tiny");
         // The lowest size is 1, which gives a line spacing of 1 * 24 = 24 and keeps lines from
         // collapsing.
         EXPECT_EQ(tiny.GetSize(), 1);
         EXPECT_EQ(tiny.ParaData.GetLineSpacing(), 24);
         EXPECT_EQ(reader.Styles->FindByName("Tall")->ParaData.GetLineSpacing(), 32767);
       }},
      {"margins beyond 16 bits",
       "{\\rtf1\\marglsxn99999999\\margrsxn-99\\margtsxn2147483647\\margbsxn-2147483648 x\\par}", "",
       [&](TDisplayCollection& read, TRTFReader&) {
         // These margins come before any text, so they belong to the document's page setup and not
         // to a section. Negative ones become 0.
         const TMarginCtrlObj& margins = *read.GetDefaults().PageSetup->FindControl<TMarginCtrlObj>();
         EXPECT_EQ(margins.LeftMargin, 32767);
         EXPECT_EQ(margins.RightMargin, 0);
         EXPECT_EQ(margins.TopMargin, 32767);
         EXPECT_EQ(margins.BottomMargin, 0);
         // The top margin alone is 32767 here, so the height left for printing would come out
         // negative if it were not held to at least 1.
         EXPECT_GE(read.PrintableHeightAt(0), 1);
       }},
      {"style numbers beyond 16 bits", "{\\rtf1{\\stylesheet{\\s99999999\\snext-99999999 S;}}\\s99999999 x\\par}", "",
       [&](TDisplayCollection& read, TRTFReader& reader) {
         // The number in the style sheet and the one in the paragraph's "\s" must be held to the
         // same bound. Both 99999999 become 32767, and that is why the paragraph still finds "S".
         EXPECT_EQ(reader.Styles->At(0)->RTFStyleNumber, 32767);
         EXPECT_EQ(ParagraphsOf(read).at(0)->Style->GetName(), "S");
       }},
      {"a hundred thousand nested groups",
       "{\\rtf1 a" + std::string(100000, '{') + "b" + std::string(100000, '}') + "\\par}", "Stack overflow",
       [&](TDisplayCollection& read, TRTFReader&) { EXPECT_THAT(Describe(read), ElementsAre("P:a")); }},
      {"an unmatched brace", "{\\rtf1 a\\par}}b\\par", "Stack underflow",
       [&](TDisplayCollection& read, TRTFReader&) { EXPECT_THAT(Describe(read), ElementsAre("P:a")); }},
      {"binary data", "{\\rtf1 a{\\pict\\bin6 }}}{\\}}b\\bin3 x\0y\\bin-5 z\\par}"s, "",
       [&](TDisplayCollection& read, TRTFReader&) { EXPECT_THAT(Describe(read), ElementsAre("P:abxyz")); }},
      {"binary data beyond the end", "{\\rtf1 a\\par{\\pict\\bin2147483647 }}}", "",
       [&](TDisplayCollection& read, TRTFReader& reader) {
         // The count reaches past the end, so the rest of the text, closing braces included, is
         // taken as data. No group is closed after that, and the read ends inside one without an
         // error.
         EXPECT_THAT(Describe(read), ElementsAre("P:a"));
         EXPECT_TRUE(reader.EndedInGroup());
       }},
      {"tables inside skipped groups",
       "{\\rtf1{\\*\\x{\\fonttbl{\\f0 Evil;}}{\\stylesheet{\\s0 Evil;}}}{\\info{\\stylesheet{\\s1 Bad;}}}"
       "{\\*\\generator y;}{\\mydest kept}\\s0 \\f0\\par}",
       "",
       [&](TDisplayCollection& read, TRTFReader& reader) {
         // A starred unknown group is skipped with everything nested in it, tables included, but
         // an unknown group without the star keeps its text, hence "kept". The "\s0" and "\f0"
         // that follow then find nothing to refer to.
         EXPECT_THAT(Describe(read), ElementsAre("P:kept"));
         EXPECT_EQ(reader.Styles->GetCount(), 0);
         EXPECT_EQ(reader.FontNumbered(0), nullptr);
       }},
      {"more styles than the reader keeps", ManyStyles(TRTFReader::MaxStyles + 100), "",
       [&](TDisplayCollection& read, TRTFReader& reader) {
         // The styles up to the limit stay although they share one name. The last paragraph asks
         // for a number that was dropped, so it falls back to the document's text style. The
         // message spells out 500, so a change of MaxStyles has to be made there as well.
         EXPECT_EQ(reader.Styles->GetCount(), TRTFReader::MaxStyles);
         EXPECT_EQ(ParagraphsOf(read).back()->Style, &read.GetStyles().TextStyle());
         EXPECT_THAT(test::TDiagnostics::Seen(),
                     ::testing::Contains("TRTFReader.AddStyle - More than 500 styles, the rest are ignored"));
       }},
      {"a paragraph beyond the longest", "{\\rtf1\\b " + std::string(MaxParagraphText + 10, 'x') + "\\par}", "",
       [&](TDisplayCollection& read, TRTFReader&) {
         // Text beyond the longest paragraph goes on in a new one, and the open bold run is
         // carried over: 10 characters are left and get "b0+10". The run length 32767 is written
         // out and has to agree with MaxParagraphText.
         EXPECT_THAT(Describe(read),
                     ElementsAre("P:" + std::string(MaxParagraphText, 'x') + " b0+32767", "P:xxxxxxxxxx b0+10"));
       }},
  };
  // These checks hold for each case, including those that stopped with an error, because the
  // document read up to that point is still laid out and used.
  for (const THostileCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TDisplayCollection& read = ReadText(c.Rtf);
    EXPECT_EQ(Reader->Failure(), c.Failure);
    c.Check(read, *Reader);
    EXPECT_GE(read.DefaultLineHeight(), 1);
    for (TParagraphObj* paragraph : ParagraphsOf(read)) EXPECT_GE(paragraph->LineHeight(), 1);
    for (int i = 0; i < read.GetStyles().GetCount(); ++i)
      EXPECT_GT(read.GetStyles().At(i)->ParaData.GetLineSpacing(), 0) << read.GetStyles().At(i)->GetName();
  }
}

// ---------------------------------------------------------------------------
// Formatting

struct TRunCase {
  const char* Rtf;
  const char* Expected;
};

// A group that closes ends only what it switched on: the runs of the
// enclosing group go on after it.
TEST_F(RTFReaderTest, RunsOfTheEnclosingGroupGoOnAfterAGroupCloses) {
  // In the second case the text is "abcde". Bold covers "b" alone, "\i0" cuts italic into "ab"
  // (i0+2) and "d" (i3+1), and underline runs through the inner groups until the outer one closes
  // before "e" (u0+4). Only the first row is compared, so the last case checks that the bold run
  // stops at the "\par".
  const TRunCase cases[] = {
      {"{\\rtf1{\\b a{\\i b}c}\\par}", "P:abc b0+3 i1+1"},
      {"{\\rtf1{\\ul\\i a{\\b b}{\\i0 c}d}e\\par}", "P:abcde b1+1 i0+2 i3+1 u0+4"},
      {"{\\rtf1{\\b a{\\*\\comment skipped}b}\\par}", "P:ab b0+2"},
      {"{\\rtf1{\\b a\\par b}c\\par}", "P:a b0+1"},
  };
  for (const TRunCase& c : cases) EXPECT_EQ(ReadShape(c.Rtf).at(0), c.Expected) << c.Rtf;
}

// Runs toggle the style's font: in a bold style, plain text carries a
// bold run and bold text none.
TEST_F(RTFReaderTest, RunsToggleTheParagraphStyle) {
  // "\s1" sets the style but does not switch bold on for the characters. So "a" counts as plain
  // and gets a run, "b" matches the style and has none, and "c" and "d" are plain again and share
  // the run b2+2.
  EXPECT_EQ(ReadShape("{\\rtf1{\\stylesheet{\\s1\\b Strong;}}\\s1 a{\\b b}{\\b0 c}\\plain\\s1 d\\par}").at(0),
            "P:abcd b0+1 b2+2");
}

TEST_F(RTFReaderTest, ParagraphValuesAndAlignmentApplyToTheirParagraphOnly) {
  // There is no "\pard" between "a" and "b", yet "b" has the default values: the reader drops
  // paragraph values at "\par" itself.
  ReadText("{\\rtf1\\li720\\ri360\\fi-360\\sb120\\sa60\\sl360\\qc a\\par b\\par\\pard\\qr c\\par}");
  const TParaData& a = ParagraphAt(0).GetFormat();
  EXPECT_EQ(a.GetLeftIndent(), 720);
  EXPECT_EQ(a.GetRightIndent(), 360);
  EXPECT_EQ(a.GetFirstIndent(), -360);
  EXPECT_EQ(a.GetSpaceBefore(), 120);
  EXPECT_EQ(a.GetSpaceAfter(), 60);
  EXPECT_EQ(a.GetLineSpacing(), 360);
  EXPECT_EQ(a.GetAlignment(), AlignCentre);
  const TParaData& b = ParagraphAt(1).GetFormat();
  EXPECT_EQ(b.GetLeftIndent(), 0);
  EXPECT_EQ(b.GetLineSpacing(), 288);
  EXPECT_EQ(b.GetAlignment(), AlignLeft);
  EXPECT_EQ(ParagraphAt(2).GetFormat().GetAlignment(), AlignRight);
}

// ---------------------------------------------------------------------------
// Styles and fonts

TEST_F(RTFReaderTest, TheStyleSheetGivesFontsSizesFlagsAndParagraphValues) {
  ReadText(
      "{\\rtf1{\\fonttbl{\\f0\\froman\\fcharset0\\fprq2 Times New Roman;}{\\f1\\fswiss\\fcharset300 "
      "Arial{\\*\\falt Helvetica};}}"
      "{\\stylesheet{\\s0\\f0\\fs24\\snext0 Normal;}{\\s1\\f1\\fs36\\b\\i\\ul\\b0\\sb240\\sa120\\li360\\ri180"
      "\\fi-180\\qc\\snext0 Head;}{\\s2\\f9\\smult2 Double;}}}");
  const TRTFFont& arial = *Reader->FontNumbered(1);
  EXPECT_EQ(arial.GetFace(), "Arial");
  // A character set of 300 does not fit a byte and is replaced by 1. The nested "\falt" group is
  // skipped, so its text does not get into the face name.
  EXPECT_EQ(arial.CharSet, 1);
  EXPECT_EQ(Reader->FontNumbered(0)->Pitch, 2);
  const TStyleObj& head = *Reader->Styles->FindByName("Head");
  EXPECT_EQ(head.GetFace(), "Arial");
  // "\fs" counts half points, so "\fs36" is size 18. With no "\sl" in the entry the line spacing
  // follows from the size: 18 * 24 = 432.
  EXPECT_EQ(head.GetSize(), 18);
  // The later "\b0" takes back the "\b" before it, so only italic and underline remain.
  EXPECT_EQ(head.GetStyle(), fsItalic | fsUnderline);
  EXPECT_EQ(head.RTFStyleNumber, 1);
  EXPECT_EQ(head.RTFNextNumber, 0);
  EXPECT_EQ(head.ParaData.GetLineSpacing(), 432);
  EXPECT_EQ(head.ParaData.GetSpaceBefore(), 240);
  EXPECT_EQ(head.ParaData.GetSpaceAfter(), 120);
  EXPECT_EQ(head.ParaData.GetLeftIndent(), 360);
  EXPECT_EQ(head.ParaData.GetRightIndent(), 180);
  EXPECT_EQ(head.ParaData.GetFirstIndent(), -180);
  EXPECT_EQ(head.ParaData.GetAlignment(), AlignCentre);
  const TStyleObj& doubled = *Reader->Styles->FindByName("Double");
  // Font 9 is not in the font table, and the style then gets the default face.
  EXPECT_EQ(doubled.GetFace(), DefaultFaceName);
  EXPECT_EQ(doubled.ParaData.GetLineSpacing(), 480);
}

// The writer ends a control word with a blank before the name, and one
// more after the flags: neither is part of the name.
TEST_F(RTFReaderTest, StyleNamesReadBackWithoutTheBlanksBeforeThem) {
  TStyleObj& emphasis = *Defaults->Styles->AddCopy("Emphasis", Defaults->Styles->BaseStyle());
  emphasis.SetStyle(fsItalic | fsBold);
  const std::string sheet =
      test::ExportedText([&](TExportStream& s) { WriteFontTableAndStyleSheet(s, *Defaults->Styles); });
  // This guards the premise of the test: if the writer stopped putting out two blanks, the read
  // below would pass without trying anything.
  ASSERT_THAT(sheet, ::testing::HasSubstr("\\b\\i  Emphasis;}"));
  ReadText("{\\rtf1" + sheet + "}");
  ASSERT_NE(Reader->Styles->FindByName("Emphasis"), nullptr);
  EXPECT_EQ(Reader->Styles->FindByName("Emphasis")->GetName(), "Emphasis");
  EXPECT_EQ(Reader->Styles->FindByName("Text")->GetName(), "Text");
  // Names are decoded like text, so "\'e9", "\{" and "\}" become single characters of the name.
  ReadText("{\\rtf1{\\fonttbl{\\f0   Arial;}}{\\stylesheet{\\s0  Caf\\'e9 \\{x\\};}}}");
  EXPECT_EQ(Reader->FontNumbered(0)->GetFace(), "Arial");
  EXPECT_EQ(Reader->Styles->At(0)->GetName(), "Caf\xe9 {x}");
}

struct TSpacingCase {
  const char* Entry;
  int16_t Expected;
};

// "\slN" gives the line spacing |N| (negative N: exactly |N|); 0 is the
// leading of the size.
TEST_F(RTFReaderTest, StyleLineSpacingIsTheMagnitudeOfItsParameter) {
  // In the second case the size is 20, whose own leading would be 20 * 24 = 480, but the given 288
  // wins. In the last "\sl0" leaves it to the size: 10 * 24 = 240.
  const TSpacingCase cases[] = {
      {"\\s0\\f0\\fs24\\snext0\\sl288 ", 288},
      {"\\s0\\fs40\\sl288 ", 288},
      {"\\s0\\sl-360 ", 360},
      {"\\s0\\fs20\\sl0 ", 240},
  };
  for (const TSpacingCase& c : cases) {
    ReadText(std::string("{\\rtf1{\\stylesheet{") + c.Entry + "S;}}}");
    EXPECT_EQ(Reader->Styles->At(0)->ParaData.GetLineSpacing(), c.Expected) << c.Entry;
  }
  // The writer's own entry comes back with its leading.
  const std::string sheet =
      test::ExportedText([&](TExportStream& s) { WriteFontTableAndStyleSheet(s, *Defaults->Styles); });
  ReadText("{\\rtf1" + sheet + "}");
  EXPECT_EQ(Reader->Styles->FindByName("Text")->ParaData.GetLineSpacing(), 288);
}

// The style of a paragraph: "\s", the next style after "\par", the style
// of "\plain", and the style of the enclosing group after a group.
TEST_F(RTFReaderTest, ParagraphStylesFollowTheStyleSheet) {
  // "a" is Head, and its "\snext2" makes "b" Body. "c" is Quote inside its group, and closing the
  // group brings Body back for "d". "\plain" takes style 0 for "e", and as there is no style 7,
  // "f" gets the document's own "Text".
  ReadText(
      "{\\rtf1{\\stylesheet{\\s0 Normal;}{\\s1\\snext2 Head;}{\\s2\\snext2 Body;}{\\s3 Quote;}}"
      "\\s1 a\\par b\\par{\\s3 c\\par}d\\par\\plain e\\par\\s7 f\\par}");
  std::vector<std::string> names;
  for (TParagraphObj* paragraph : ParagraphsOf(*Read)) names.push_back(paragraph->Style->GetName());
  EXPECT_THAT(names, ElementsAre("Head", "Body", "Quote", "Body", "Normal", "Text"));
  // The paragraphs draw in the document's sheet, which took the styles in.
  for (TParagraphObj* paragraph : ParagraphsOf(*Read)) EXPECT_GE(ReadStyles().IndexOf(paragraph->Style), 0);
  EXPECT_EQ(ReadStyles().FindByName("Quote")->ParaData.GetLineSpacing(), 288);
}

// In the third case Beta comes first in the text but Alpha is taken, so "the first" means the
// order of the style list, not the order of reading.
TEST_F(RTFReaderTest, PlainTakesStyleZeroElseNormalElseTheFirst) {
  const TShapeCase cases[] = {
      {"{\\stylesheet{\\s4 Normal;}{\\s0 Zero;}}", {"Zero"}},
      {"{\\stylesheet{\\s4 Normal;}{\\s5 Alpha;}}", {"Normal"}},
      {"{\\stylesheet{\\s4 Beta;}{\\s5 Alpha;}}", {"Alpha"}},
      {"", {"Text"}},
  };
  for (const TShapeCase& c : cases) {
    ReadText("{\\rtf1" + c.Rtf + "\\plain x\\par}");
    EXPECT_EQ(ParagraphAt(0).Style->GetName(), c.Expected.at(0)) << c.Rtf;
  }
}

// ---------------------------------------------------------------------------
// Sections

TEST_F(RTFReaderTest, SectionsTakeTheirBreakKindAndMargins) {
  // Margins before the first text go to the document, those after a "\sect" to that section. They
  // are given in twips, 1440 to the inch, and kept in tenths of a millimetre: 1440 gives 254, 720
  // gives 127 and 2880 gives 508.
  ReadText(
      "{\\rtf1\\margl1\\marglsxn1440\\margrsxn720 a\\par"
      "\\sect\\sectd\\sbknone\\margtsxn2880 b\\par"
      "\\sect\\margbsxn1440 c\\par"
      "\\sect\\sectd d\\par}");
  const TMarginCtrlObj& document = *Read->GetDefaults().PageSetup->FindControl<TMarginCtrlObj>();
  EXPECT_EQ(document.LeftMargin, 254);
  EXPECT_EQ(document.RightMargin, 127);
  EXPECT_EQ(document.TopMargin, DefaultMargin);
  EXPECT_THAT(Describe(*Read), ElementsAre("P:a", "S3", "P:b", "S3", "P:c", "S2", "P:d"));
  std::vector<TPageSetupObj*> sections;
  for (TObject* item : *Read)
    if (auto* setup = dynamic_cast<TPageSetupObj*>(item)) sections.push_back(setup);
  // The first section's own margins hold its top margin over the document's.
  const TMarginCtrlObj& first = *sections[0]->FindControl<TMarginCtrlObj>();
  EXPECT_EQ(first.TopMargin, 508);
  EXPECT_EQ(first.LeftMargin, 254);
  // A section goes on from the one before it until "\sectd".
  const TMarginCtrlObj& second = *sections[1]->FindControl<TMarginCtrlObj>();
  EXPECT_EQ(second.TopMargin, 508);
  EXPECT_EQ(second.BottomMargin, 254);
  // "\sectd" leaves the last section with no controls of its own, so the lookup goes on to its
  // parent and returns the document's very object, which the next line checks by address.
  EXPECT_EQ(sections[2]->Controls().GetCount(), 0);
  EXPECT_EQ(sections[2]->FindControl<TMarginCtrlObj>(), &document);
  for (TPageSetupObj* section : sections) EXPECT_EQ(section->Parent, Read->GetDefaults().PageSetup.get());
  // Paragraphs of a section stand at its left margin.
  EXPECT_EQ(ParagraphAt(0).GetX(TAnchor::TopLeft), 254);
}

}  // namespace
}  // namespace tavlin
