// The stored style sheet: the current layout byte for byte, a round trip,
// one fixture per older layout, and damaged files.
#include <gtest/gtest.h>

#include "harness/stream_bytes.h"
#include "styles/style_list.h"
#include "styles_fixtures.h"

namespace tavlin::test {
namespace {

using test::Bytes;
using test::Concat;
using test::Reader;
using test::TBytes;
using test::Written;

using StyleStreamTest = TStylesTest;

// Discarded fields hold this, so that a reader that takes one shows.
constexpr int Junk = 0x7777;

// The based-on link is left out on purpose: it is a pointer into one sheet, so two equal styles
// from different sheets would differ in it. Callers compare that link by style number instead.
std::vector<int> ValuesOf(const TParaData& p) {
  return {p.GetFirstIndent(), p.GetLeftIndent(),  p.GetRightIndent(), p.GetSpaceBefore(),
          p.GetSpaceAfter(),  p.GetLineSpacing(), p.GetAlignment(),   p.GetBullet()};
}

// Loads the sheet and returns what the record left unread.
TBytes Read(TStyleList& sheet, TBytes bytes, int16_t version) {
  // Load runs outside the try block below, so an error it raises reaches the caller and is not
  // mistaken for the end of the record.
  auto stream = Reader(bytes, version);
  sheet.Load(*stream);
  TBytes rest;
  uint8_t byte;
  // The end of the data shows as an ObjStrError from ReadByte, which ends the loop. An empty
  // result therefore means that Load took the record to its last byte; a layout read one field
  // short leaves bytes here.
  while (true) {
    try {
      byte = stream->ReadByte();
    } catch (const ObjStrError&) {
      break;
    }
    rest.push_back(byte);
  }
  return rest;
}

TEST_F(StyleStreamTest, TheCurrentLayoutByteForByte) {
  TStyleList sheet;
  // Asking an empty sheet for its text style creates it, which is why the record below counts one
  // style and gives the text number as 0.
  sheet.TextStyle();
  // The order is the count, the style's fields from name to shortcut, its two links, then the
  // Param, Symbols, Lines, Text and Math numbers. The links are -1 for no based-on style and 0 for
  // the next style, which is the style itself. Of the five special numbers only Text is set, so
  // the others are -1.
  const TBytes expected = Concat({
      Int16(1), Str("Text"), Int16(0), Int16(0),  Bytes({0}), Int16(12),  Int32(0),   Str("Times New Roman"),
      Int16(0), Int16(0),    Int16(0), Int16(0),  Int16(0),   Int16(288), Bytes({0}), Bytes({0}),
      Int16(0), Int16(-1),   Int16(0), Int16(-1), Int16(-1),  Int16(-1),  Int16(0),   Int16(-1),
  });
  EXPECT_EQ(Written([&](TObjectStream& s) { sheet.Store(s); }), expected);
}

TEST_F(StyleStreamTest, ASheetReadBackHasTheSameStylesLinksAndNumbers) {
  TStyleList sheet;
  TStyleObj& text = sheet.TextStyle();
  TStyleObj& param = sheet.ParamStyle();
  TStyleObj* note = sheet.AddCopy("Note", text);
  // From here Note gets values that differ from the defaults, so that a field lost or swapped on
  // the way shows up in the comparison.
  note->SetFace("Arial");
  note->SetSize(9);
  note->SetColor(RGBColor(1, 2, 3));
  note->SetStyle(fsBold | fsUnderline | fsStrikeOut);
  note->Reserved = 7;
  note->ParaData.SetBasedOn(&text);
  note->ParaData.SetFirstIndent(-360);
  note->ParaData.SetLeftIndent(720);
  note->ParaData.SetRightIndent(144);
  note->ParaData.SetSpaceBefore(60);
  note->ParaData.SetSpaceAfter(80);
  note->ParaData.SetLineSpacing(222);
  note->ParaData.SetAlignment(AlignCentre);
  note->ParaData.SetBullet(1);
  // The value is 0xA04E, with the top bit set, so it comes back unchanged only if the 16-bit field
  // is not sign-extended on reading.
  note->ShortCut = 0x8000 | 0x2000 | 'N';
  note->NextStyle = &param;
  // The base and control styles are not entries of the list, so these two links test that a fixed
  // style is found again by its number.
  text.ParaData.SetBasedOn(&sheet.BaseStyle());
  text.NextStyle = note;
  param.ParaData.SetBasedOn(&sheet.ControlStyle());
  // No next style differs from the default, where a style is its own next. The two must stay
  // distinct in the file: -1 against the style's own number.
  param.NextStyle = nullptr;
  sheet.MathStyle();

  const TBytes bytes = Written([&](TObjectStream& s) { sheet.Store(s); });
  TStyleList loaded;
  EXPECT_TRUE(Read(loaded, bytes, CurrentVersion).empty());

  // This stops the test on a mismatch, because the loop uses the same index in both sheets.
  ASSERT_EQ(loaded.GetCount(), sheet.GetCount());
  for (int i = 0; i < sheet.GetCount(); ++i) {
    const TStyleObj& a = *sheet.At(i);
    const TStyleObj& b = *loaded.At(i);
    SCOPED_TRACE(a.GetName());
    EXPECT_EQ(b.GetName(), a.GetName());
    EXPECT_EQ(b.Number, a.Number);
    EXPECT_EQ(b.GetFace(), a.GetFace());
    EXPECT_EQ(b.GetSize(), a.GetSize());
    EXPECT_EQ(b.GetColor(), a.GetColor());
    EXPECT_EQ(b.GetStyle(), a.GetStyle());
    EXPECT_EQ(b.Reserved, a.Reserved);
    EXPECT_EQ(ValuesOf(b.ParaData), ValuesOf(a.ParaData));
    EXPECT_EQ(b.ShortCut, a.ShortCut);
    // The use count is not part of the record, so a loaded style starts at 0 whatever the stored
    // one had.
    EXPECT_EQ(b.UseCount, 0);
    // Links are compared by number because the two sheets own different objects; -1 stands for a
    // null link.
    const auto numberOf = [](const TStyleObj* s) { return s ? s->Number : -1; };
    EXPECT_EQ(numberOf(b.ParaData.GetBasedOn()), numberOf(a.ParaData.GetBasedOn()));
    EXPECT_EQ(numberOf(b.NextStyle), numberOf(a.NextStyle));
  }
  // Equal numbers alone would not show which object a link points to. These checks compare
  // addresses, so a link must lead to a style of the loaded sheet or to one of its own fixed
  // styles.
  const TStyleObj& loadedNote = *loaded.FindByName("Note");
  EXPECT_EQ(loadedNote.ParaData.GetBasedOn(), loaded.FindByName("Text"));
  EXPECT_EQ(loaded.FindByName("Text")->ParaData.GetBasedOn(), &loaded.BaseStyle());
  EXPECT_EQ(loaded.FindByName("Param")->ParaData.GetBasedOn(), &loaded.ControlStyle());
  EXPECT_EQ(loaded.FindByName("Param")->NextStyle, nullptr);
  EXPECT_EQ(loadedNote.ParaData.GetLeftIndent(), 720);
  EXPECT_EQ(loadedNote.ParaData.GetLineSpacing(), 222);
  EXPECT_EQ(loadedNote.ParaData.GetAlignment(), AlignCentre);
  // Pointers to members let one loop compare all five special numbers in both sheets.
  for (int16_t TStyleList::*number : {&TStyleList::ParamNumber, &TStyleList::SymbolsNumber, &TStyleList::LinesNumber,
                                      &TStyleList::TextNumber, &TStyleList::MathNumber})
    EXPECT_EQ(loaded.*number, sheet.*number);
  // Storing the loaded sheet again must give identical bytes, which also covers stored data that
  // the comparisons above do not name.
  EXPECT_EQ(Written([&](TObjectStream& s) { loaded.Store(s); }), bytes);
}

// The fields of one style record, whichever layout stores them.
struct TStoredStyle {
  std::string Name;
  int16_t Number;
  // The font style flags, such as fsItalic, packed in one byte.
  uint8_t Bits;
  int16_t Size;
  // Red is in the low byte: 0xFF reads back as ColorRed and 0x00FF00 as ColorLime.
  uint32_t Colour;
  std::string Face;
  int16_t LeadingUnits;  // the leading of versions 1053 and 1054, logical units
  int16_t LeadingTwips;  // versions 1055 to 1064
  int16_t ParaLeading;   // from version 1065, in the paragraph data
  int16_t First, Left, Right, Before, After;
  uint8_t Alignment, Bullet;
  uint16_t ShortCut;
};

// Builds the record in reading order, and the version alone decides which fields are present. The
// format has no field tags, so one wrong condition here shifts everything after it.
TBytes StyleRecord(int v, const TStoredStyle& s) {
  TBytes b = Concat({Str(s.Name), Int16(s.Number)});
  // Layouts before 1063 carry 50 bytes here that the reader skips. The filler is not zero, so a
  // reader that takes some of them gets odd values.
  if (v < 1063) b = Concat({b, TBytes(50, 0xEE)});
  // Unlike the other uses of Junk, this word is kept: the reader puts it in Reserved, and the
  // layout test expects it there.
  b = Concat({b, Int16(Junk), Bytes({s.Bits}), Int16(s.Size), Int32(s.Colour)});
  // A version stores at most one leading. Below 1053 there is none and the reader derives it from
  // the size, 1054 stores LeadingUnits, 1064 LeadingTwips, and from 1065 the value moves into the
  // paragraph data below.
  if (v >= 1053 && v < 1055) b = Concat({b, Int16(s.LeadingUnits)});
  if (v >= 1055 && v < 1065) b = Concat({b, Int16(s.LeadingTwips)});
  b = Concat({b, Str(s.Face)});
  // Paragraph data came in stages: indents, spacing and alignment from 1057, the bullet from 1059,
  // and the leading from 1065, placed between the space after and the alignment.
  if (v >= 1057) {
    b = Concat({b, Int16(s.First), Int16(s.Left), Int16(s.Right), Int16(s.Before), Int16(s.After)});
    if (v >= 1065) b = Concat({b, Int16(s.ParaLeading)});
    b = Concat({b, Bytes({s.Alignment})});
    if (v >= 1059) b = Concat({b, Bytes({s.Bullet})});
  }
  if (v >= 1061) b = Concat({b, Int16(s.ShortCut)});
  return b;
}

// Body (0) is based on "_Base" with Quote next; Quote (1) is based on Body
// with Body next. Special numbers: Param 1, Symbols 0, Lines 1, Text 0,
// Math 1.
TBytes SheetRecord(int v) {
  // The three leadings differ (102, 300, 320), so a reader that takes the wrong one for a version
  // gives a wrong line spacing.
  const TStoredStyle body{"Body", 0, 0, 12, 0, "Times New Roman", 102, 300, 320, 0, 0, 0, 0, 0, 0, 0, 0};
  // The left indent of -50 is deliberate: the reader must turn it into 0.
  const TStoredStyle quote{"Quote", 1, fsItalic, 10, 0xFF, "Arial", 85, 250, 260, 100, -50, 200, 40, 60, 2, 1, 0x4051};
  TBytes b = Concat({Int16(2), StyleRecord(v, body), StyleRecord(v, quote)});
  // From 1062 each style has a based-on and a next number: 30000 is the base style and 1 is Quote,
  // then Quote names 0, Body, for both. Earlier layouts have a single discarded word in this
  // place.
  b = Concat({b, v >= 1062 ? Concat({Int16(30000), Int16(1), Int16(0), Int16(0)}) : Int16(Junk)});
  b = Concat({b, Int16(1), Int16(0)});
  // Older layouts have a discarded word in the middle of the special numbers, and below 1043
  // another after them. The Math number exists from 1046, so 1043 ends right after the Text
  // number.
  if (v < 1047) b = Concat({b, Int16(Junk)});
  b = Concat({b, Int16(1), Int16(0)});
  if (v < 1043) b = Concat({b, Int16(Junk)});
  if (v >= 1046) b = Concat({b, Int16(1)});
  return b;
}

struct TLayoutRow {
  // The version both builds the record and is given to the reader, and the rest of the row is what
  // that version must yield. The flags tell which groups of fields it stores; where one is false,
  // the defaults are expected.
  int16_t Version;
  int16_t BodyLeading, QuoteLeading;
  bool ParaData, Bullet, ShortCut, Links;
  int16_t MathNumber;
};

class OlderLayoutTest : public TStylesTest, public ::testing::WithParamInterface<TLayoutRow> {};

TEST_P(OlderLayoutTest, IsReadCompletely) {
  const TLayoutRow& row = GetParam();
  TStyleList sheet;
  // Nothing may be left over, so each version's conditions in the reader must match those of the
  // record builder exactly.
  EXPECT_TRUE(Read(sheet, SheetRecord(row.Version), row.Version).empty());
  ASSERT_EQ(sheet.GetCount(), 2);
  TStyleObj& body = *sheet.At(0);
  TStyleObj& quote = *sheet.At(1);
  EXPECT_EQ(body.GetName(), "Body");
  EXPECT_EQ(quote.GetName(), "Quote");
  EXPECT_EQ(quote.Number, 1);
  EXPECT_EQ(quote.Reserved, Junk);
  EXPECT_EQ(quote.GetStyle(), fsItalic);
  EXPECT_EQ(quote.GetSize(), 10);
  EXPECT_EQ(quote.GetColor(), ColorRed);
  EXPECT_EQ(quote.GetFace(), "Arial");
  EXPECT_EQ(body.ParaData.GetLineSpacing(), row.BodyLeading);
  EXPECT_EQ(quote.ParaData.GetLineSpacing(), row.QuoteLeading);

  const TParaData& p = quote.ParaData;
  EXPECT_EQ(p.GetFirstIndent(), row.ParaData ? 100 : 0);
  EXPECT_EQ(p.GetLeftIndent(), 0) << "a negative left indent reads as 0";
  EXPECT_EQ(p.GetRightIndent(), row.ParaData ? 200 : 0);
  EXPECT_EQ(p.GetSpaceBefore(), row.ParaData ? 40 : 0);
  EXPECT_EQ(p.GetSpaceAfter(), row.ParaData ? 60 : 0);
  EXPECT_EQ(p.GetAlignment(), row.ParaData ? AlignCentre : AlignLeft);
  EXPECT_EQ(p.GetBullet(), row.Bullet ? 1 : 0);
  EXPECT_EQ(quote.ShortCut, row.ShortCut ? 0x4051 : 0);

  // Without stored links a style keeps its defaults: based on nothing, and followed by itself.
  EXPECT_EQ(body.ParaData.GetBasedOn(), row.Links ? &sheet.BaseStyle() : nullptr);
  EXPECT_EQ(body.NextStyle, row.Links ? &quote : &body);
  EXPECT_EQ(quote.ParaData.GetBasedOn(), row.Links ? &body : nullptr);
  EXPECT_EQ(quote.NextStyle, row.Links ? &body : &quote);

  EXPECT_EQ(sheet.ParamNumber, 1);
  EXPECT_EQ(sheet.SymbolsNumber, 0);
  EXPECT_EQ(sheet.LinesNumber, 1);
  EXPECT_EQ(sheet.TextNumber, 0);
  EXPECT_EQ(sheet.MathNumber, row.MathNumber);
  // Old layouts and the corrected left indent are normal input, so they must not produce
  // diagnostics.
  EXPECT_TRUE(Diagnostics().empty());
}

// Leadings: below 1053 round(size x 1.2 x 20); 1053 and 1054 store 102 and
// 85 logical units (578 and 482 twips); then 300 and 250 twips; from 1065
// 320 and 260 in the paragraph data.
INSTANTIATE_TEST_SUITE_P(Versions, OlderLayoutTest,
                         ::testing::Values(TLayoutRow{1042, 288, 240, false, false, false, false, -1},
                                           TLayoutRow{1043, 288, 240, false, false, false, false, -1},
                                           TLayoutRow{1046, 288, 240, false, false, false, false, 1},
                                           TLayoutRow{1047, 288, 240, false, false, false, false, 1},
                                           TLayoutRow{1052, 288, 240, false, false, false, false, 1},
                                           TLayoutRow{1053, 578, 482, false, false, false, false, 1},
                                           TLayoutRow{1054, 578, 482, false, false, false, false, 1},
                                           TLayoutRow{1055, 300, 250, false, false, false, false, 1},
                                           TLayoutRow{1057, 300, 250, true, false, false, false, 1},
                                           TLayoutRow{1059, 300, 250, true, true, false, false, 1},
                                           TLayoutRow{1061, 300, 250, true, true, true, false, 1},
                                           TLayoutRow{1062, 300, 250, true, true, true, true, 1},
                                           TLayoutRow{1063, 300, 250, true, true, true, true, 1},
                                           TLayoutRow{1064, 300, 250, true, true, true, true, 1},
                                           TLayoutRow{1065, 320, 260, true, true, true, true, 1},
                                           TLayoutRow{1067, 320, 260, true, true, true, true, 1}),
                         [](const ::testing::TestParamInfo<TLayoutRow>& row) {
                           // Names each case after its version, so a failure tells at once which
                           // layout broke.
                           return std::to_string(row.param.Version);
                         });

TEST_F(StyleStreamTest, TheOldestLayoutByteForByte) {
  // Written out by hand without StyleRecord, so a mistake made alike in that helper and in the
  // reader is still caught here.
  const TBytes record = Concat({
      Int16(1),
      Str("Old"),
      Int16(4),
      TBytes(50, 0),
      Int16(0),
      Bytes({fsBold}),
      Int16(10),
      Int32(0x00FF00),
      Str("Arial"),
      Int16(Junk),
      Int16(-1),
      Int16(-1),
      Int16(Junk),
      Int16(-1),
      Int16(4),
      Int16(Junk),
  });
  TStyleList sheet;
  EXPECT_TRUE(Read(sheet, record, 1042).empty());
  const TStyleObj& old = *sheet.FindByName("Old");
  EXPECT_EQ(old.Number, 4);
  EXPECT_EQ(old.GetStyle(), fsBold);
  EXPECT_EQ(old.GetColor(), ColorLime);
  EXPECT_EQ(old.ParaData.GetLineSpacing(), 240);
  // The stored Text number is 4, so TextStyle must return the loaded style and not create another
  // one.
  EXPECT_EQ(&sheet.TextStyle(), &old);
  EXPECT_EQ(sheet.MathNumber, -1);
}

// Styles of one sheet record, each a name, a number, a based-on number
// and a next number, in the current layout.
TBytes LinkedSheet(const std::vector<std::tuple<std::string, int, int, int>>& styles) {
  // The leading of 288 sits in ParaLeading, the field that the current layout stores; the two
  // older leadings are not written.
  const TStoredStyle blank{"", 0, 0, 12, 0, "Times New Roman", 0, 0, 288, 0, 0, 0, 0, 0, 0, 0, 0};
  TBytes b = Int16(int(styles.size()));
  for (const auto& [name, number, basedOn, next] : styles) {
    TStoredStyle style = blank;
    style.Name = name;
    style.Number = int16_t(number);
    b = Concat({b, StyleRecord(CurrentVersion, style)});
  }
  // Links follow after all the records, not inside them, so a style can name one that comes later
  // in the sheet.
  for (const auto& [name, number, basedOn, next] : styles) b = Concat({b, Int16(basedOn), Int16(next)});
  return Concat({b, Int16(-1), Int16(-1), Int16(-1), Int16(-1), Int16(-1)});
}

TEST_F(StyleStreamTest, ALoopingBasedOnChainIsCutWhenLoading) {
  TStyleList sheet;
  // A and B are based on each other, C on itself, and D on A, which leads into the loop without
  // being part of it.
  Read(sheet, LinkedSheet({{"A", 0, 1, 0}, {"B", 1, 0, 1}, {"C", 2, 2, 2}, {"D", 3, 0, 3}}), CurrentVersion);
  TStyleObj* a = sheet.FindByName("A");
  TStyleObj* b = sheet.FindByName("B");
  TStyleObj* c = sheet.FindByName("C");
  TStyleObj* d = sheet.FindByName("D");
  // Only the link that closes a loop is dropped. A keeps B, B loses A, C loses itself, and D keeps
  // A because the chain D, A, B now ends.
  EXPECT_EQ(a->ParaData.GetBasedOn(), b);
  EXPECT_EQ(b->ParaData.GetBasedOn(), nullptr);
  EXPECT_EQ(c->ParaData.GetBasedOn(), nullptr);
  EXPECT_EQ(d->ParaData.GetBasedOn(), a);
  EXPECT_EQ(Diagnostics(), (std::vector<std::string>{"TStyleList.Load - B has a circular Based On list",
                                                     "TStyleList.Load - C has a circular Based On list"}));
  // After the cut no chain returns to its own style, so code that walks the based-on links comes
  // to an end.
  for (TStyleObj* style : {a, b, c, d}) {
    EXPECT_FALSE(style->ParaData.ChainReaches(style)) << style->GetName();
    EXPECT_EQ(style->ParaData.GetLineSpacing(), 288);
  }
}

TEST_F(StyleStreamTest, LinksToMissingStylesFallBack) {
  TStyleList sheet;
  // 99 and 98 name no style and 30001 is the control style. An unknown based-on becomes null and
  // an unknown next becomes the style itself, while a stored next of -1 is valid and stays null.
  Read(sheet, LinkedSheet({{"A", 0, 99, 98}, {"B", 1, 30001, -1}}), CurrentVersion);
  TStyleObj* a = sheet.FindByName("A");
  EXPECT_EQ(a->ParaData.GetBasedOn(), nullptr);
  EXPECT_EQ(a->NextStyle, a);
  EXPECT_EQ(sheet.FindByName("B")->ParaData.GetBasedOn(), &sheet.ControlStyle());
  EXPECT_EQ(sheet.FindByName("B")->NextStyle, nullptr);
  EXPECT_EQ(Diagnostics().size(), 2u);
}

TEST_F(StyleStreamTest, ANameTakenInAnotherCaseIsRenamedAndLinksKeepTheirStyles) {
  TStyleList sheet;
  // Names are unique regardless of case, so the second style is renamed. Its links hold number 1
  // and not a name, and so still lead to TEXT.
  Read(sheet, LinkedSheet({{"TEXT", 1, -1, 1}, {"Text", 0, 1, 1}}), CurrentVersion);
  ASSERT_EQ(sheet.GetCount(), 2);
  TStyleObj* upper = sheet.FindByNumber(1);
  TStyleObj* renamed = sheet.FindByNumber(0);
  EXPECT_EQ(upper->GetName(), "TEXT");
  EXPECT_EQ(renamed->GetName(), "Text (2)");
  EXPECT_EQ(renamed->ParaData.GetBasedOn(), upper);
  EXPECT_EQ(renamed->NextStyle, upper);
}

TEST_F(StyleStreamTest, DamagedSheetsAreFileErrors) {
  const TBytes oneStyle = LinkedSheet({{"A", 0, -1, 0}});
  // In turn: a negative count, a large count with no records behind it, a sheet cut by its last
  // byte, and a count of 2 put in front of the data of one style.
  const std::vector<TBytes> damaged = {
      Int16(-1),
      Int16(16381),
      TBytes(oneStyle.begin(), oneStyle.end() - 1),
      Concat({Int16(2), TBytes(oneStyle.begin() + 2, oneStyle.end())}),
  };
  for (const TBytes& bytes : damaged) {
    TStyleList sheet;
    auto stream = Reader(bytes, CurrentVersion);
    EXPECT_THROW(sheet.Load(*stream), ObjStrError) << bytes.size();
  }
}

// Objects name their style by number: a number that two styles share, or
// that a fixed style or "no style" (-1) owns, would give an object another
// style than it was saved with.
TEST_F(StyleStreamTest, StyleNumbersThatCannotBeResolvedAreFileErrors) {
  struct TCase {
    std::vector<std::tuple<std::string, int, int, int>> Styles;
    // The whole text is compared, so it must name the offending number and style exactly.
    const char* Message;
  };
  const TCase cases[] = {
      {{{"A", 3, -1, -1}, {"B", 3, -1, -1}}, "TStyleList.Load - Style number 3 of B is taken by A"},
      {{{"A", 30000, -1, -1}}, "TStyleList.Load - Bad style number 30000 of A"},
      {{{"A", 0, -1, -1}, {"B", 30001, -1, -1}}, "TStyleList.Load - Bad style number 30001 of B"},
      {{{"A", -1, -1, -1}}, "TStyleList.Load - Bad style number -1 of A"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Message);
    TStyleList sheet;
    auto stream = Reader(LinkedSheet(c.Styles), 1067);
    // A plain try block is used because the message is checked too; the failure after Load catches
    // a sheet that loads when it should not.
    try {
      sheet.Load(*stream);
      ADD_FAILURE() << "loaded";
    } catch (const ObjStrError& e) {
      EXPECT_STREQ(e.what(), c.Message);
    }
  }
  TStyleList sheet;
  // Only 30000 and 30001 are reserved, so 30002 is an ordinary number and must be found like 7.
  Read(sheet, LinkedSheet({{"A", 30002, -1, -1}, {"B", 7, -1, -1}}), 1067);
  EXPECT_EQ(sheet.FindByNumber(30002), sheet.FindByName("A")) << "a number above the fixed ones resolves";
}

}  // namespace
}  // namespace tavlin::test
