/*
 * Checks how paragraphs are read from and written to byte records, by comparing them with records
 * put together by hand. A shape describes the record wanted, ParagraphRecord turns it into bytes,
 * and ReadAs loads those bytes under a chosen file version. Sample builds the same paragraph
 * through the editing calls, so that its stored form can be held against the handmade one. The
 * remaining tests feed in damaged or inconsistent records and expect either an ObjStrError or a
 * repaired paragraph.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "text/paragraph_fixtures.h"

namespace tavlin::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Placed right after a record. Reading it back shows that the loader consumed the record exactly,
// neither stopping early nor running on.
constexpr uint8_t Sentinel = 0x5A;

// The defaults give a record of the current version. A test changes just the fields it cares
// about.
struct TRecordShape {
  int16_t Version = CurrentVersion;
  uint8_t LayoutValid = 1;
  int16_t Width = 100;
  int16_t Height = 51;
  bool WithLine = true;
  // A bold range running past the text.
  int16_t BoldLength = 10;
};

// Writes the seven bytes each attribute here starts with. Jump and line attributes carry further
// data, which the caller must append straight afterwards.
void PutAttr(TBytes& bytes, uint16_t id, int16_t start, int16_t length, uint8_t kind) {
  Append(bytes, Int16(id));
  Append(bytes, Int16(start));
  Append(bytes, Int16(length));
  bytes.push_back(kind);
}

// A paragraph record of the base style in the layout of a file version:
// "ab\tcd" at (10, 20) in the column 10..900, a tab range, a bold range, a
// jump to /docs/t.equ and (when asked) a line, the format -100, 200, 300,
// 40, 60, centred, leading 400, bulleted, and the face Arial at 50.
TBytes ParagraphRecord(const TRecordShape& shape) {
  const int16_t v = shape.Version;
  TBytes b;
  Append(b, Int16(1714));
  Append(b, Int32(10));
  Append(b, Int32(20));
  b.push_back(0);  // anchor
  b.push_back(shape.LayoutValid);
  Append(b, Int16(shape.Width));
  Append(b, Int16(shape.Height));
  Append(b, Int16(BaseStyleNumber));
  b.push_back(0);  // font flags
  Append(b, PChar("ab\tcd"));
  Append(b, Int16(10));
  Append(b, Int16(900));
  Append(b, Int16(1728));
  // The count must match the attributes written below: tab, bold and jump, plus the optional line.
  Append(b, Int16(shape.WithLine ? 4 : 3));
  PutAttr(b, 1727, 2, 1, akTab);
  // Bold starts at position 3 of a five-character text, so the default length of 10 would end at
  // 13.
  PutAttr(b, 1727, 3, shape.BoldLength, akBold);
  PutAttr(b, 1729, 0, 2, akJump);
  Append(b, Int16(1102));
  Append(b, Str("/docs/t.equ"));
  Append(b, Str(""));
  if (shape.WithLine) {
    PutAttr(b, 1721, 0, 5, akLine);
    for (int32_t v32 : {10, 0, 110, 51}) Append(b, Int32(v32));
  }
  // Fields do not follow the order in which versions added them: the leading of 1065 sits before
  // the bullet of 1059. A 1064 record therefore has the bullet directly after the alignment byte.
  if (v >= 1058) {
    for (int16_t value : std::initializer_list<int16_t>{-100, 200, 300, 40, 60}) Append(b, Int16(value));
    b.push_back(2);
    if (v >= 1065) Append(b, Int16(400));
    if (v >= 1059) b.push_back(1);
  }
  if (v >= 1064) {
    Append(b, Str("Arial"));
    Append(b, Int16(50));
  }
  return b;
}

class ParagraphVersionTest : public TParagraphTest, public ::testing::WithParamInterface<int16_t> {};

TEST_P(ParagraphVersionTest, ReadsTheRecordOfItsVersion) {
  const int16_t v = GetParam();
  TRecordShape shape;
  shape.Version = v;
  TBytes bytes = ParagraphRecord(shape);
  bytes.push_back(Sentinel);
  // The callback runs after the paragraph is loaded, so the next byte in the stream must be the
  // sentinel.
  auto paragraph = ReadAs<TParagraphObj>(bytes, v, [](TObjectStream& s) { EXPECT_EQ(s.ReadByte(), Sentinel); });

  EXPECT_EQ(paragraph->GetText(), "ab\tcd");
  EXPECT_EQ(paragraph->X, 10);
  EXPECT_EQ(paragraph->Y, 20);
  EXPECT_EQ(paragraph->LeftMargin, 10);
  EXPECT_EQ(paragraph->RightMargin, 900);
  EXPECT_EQ(paragraph->Style, Base());
  EXPECT_EQ(paragraph->GetCaret(), 0);
  // The record says its layout is valid, but a loaded paragraph must still be laid out anew.
  EXPECT_FALSE(paragraph->IsLayoutValid());
  EXPECT_THAT(Ranges(paragraph->GetAttrs(), akTab), ElementsAre(TLineSpan{2, 1}));
  // Clamped to the text.
  EXPECT_THAT(Ranges(paragraph->GetAttrs(), akBold), ElementsAre(TLineSpan{3, 2}));
  ASSERT_THAT(Ranges(paragraph->GetAttrs(), akJump), ElementsAre(TLineSpan{0, 2}));
  // The jump covers positions 0 and 1, so the caret has to move inside it before JumpAtCaret is
  // asked.
  paragraph->SetCaret(1);
  EXPECT_EQ(paragraph->JumpAtCaret()->Target->Path(), "/docs/t.equ");
  // Each record here contains a line, but it survives loading just from version 1067 on; with 1066
  // the list is empty.
  const std::vector<TLineSpan> lines = v >= 1067 ? std::vector<TLineSpan>{{0, 5}} : std::vector<TLineSpan>{};
  EXPECT_EQ(LineSpans(*paragraph), lines);

  const TParaData& format = paragraph->GetFormat();
  const bool hasFormat = v >= 1058;
  EXPECT_EQ(format.GetBasedOn(), Base());
  EXPECT_EQ(format.GetFirstIndent(), hasFormat ? -100 : 0);
  EXPECT_EQ(format.GetLeftIndent(), hasFormat ? 200 : 0);
  EXPECT_EQ(format.GetRightIndent(), hasFormat ? 300 : 0);
  EXPECT_EQ(format.GetSpaceBefore(), hasFormat ? 40 : 0);
  EXPECT_EQ(format.GetSpaceAfter(), hasFormat ? 60 : 0);
  EXPECT_EQ(format.GetAlignment(), hasFormat ? AlignCentre : AlignLeft);
  // Versions before 1065 have no leading in the record and end up with 288, even when the other
  // format fields are present.
  EXPECT_EQ(format.GetLineSpacing(), v >= 1065 ? 400 : 288);
  EXPECT_EQ(format.GetBullet(), v >= 1059 ? 1 : 0);
  EXPECT_EQ(paragraph->FontName(), v >= 1064 ? "Arial" : "Times New Roman");
  EXPECT_EQ(paragraph->FontHeight, v >= 1064 ? 50 : 42);
}

// Each threshold is tried together with the version just below it, such as 1057 and 1058, so a
// comparison that is off by one fails.
INSTANTIATE_TEST_SUITE_P(Thresholds, ParagraphVersionTest,
                         ::testing::Values(1050, 1057, 1058, 1059, 1063, 1064, 1065, 1066, 1067),
                         [](const auto& row) { return "V" + std::to_string(row.param); });

// Must stay in step with ParagraphRecord, value for value. No tab range is added here, yet the
// stored bytes are expected to hold one: the paragraph derives it from its text.
std::unique_ptr<TParagraphObj> Sample(TStyleObj* style) {
  auto paragraph = std::make_unique<TParagraphObj>(10, style, "ab\tcd", 20);
  paragraph->SetMargins(10, 900);
  paragraph->ApplyFormat(TFormatCmdObj::AddAttr(std::make_unique<TAttrObj>(3, 2, akBold)));
  paragraph->ApplyFormat(
      TFormatCmdObj::AddAttr(std::make_unique<TAttrJumpObj>(0, 2, std::make_unique<TFileNameObj>("", "/docs/t.equ"))));
  TParaData& format = paragraph->EditFormat();
  format.SetFirstIndent(-100);
  format.SetLeftIndent(200);
  format.SetRightIndent(300);
  format.SetSpaceBefore(40);
  format.SetSpaceAfter(60);
  format.SetAlignment(AlignCentre);
  format.SetLineSpacing(400);
  format.SetBullet(1);
  paragraph->ApplyFormat(TFormatCmdObj::SetFontFace("Arial"));
  paragraph->FontHeight = 50;
  return paragraph;
}

TEST_F(TParagraphTest, StoresAndReloadsByteForByte) {
  auto paragraph = Sample(Base());
  // The expected record has no selection range, so this also proves that a selection is not
  // stored.
  paragraph->SetSelection(1, 4);
  paragraph->Layout(Fixed.DC);
  TRecordShape shape;
  // The size comes from the layout just made, so the comparison does not depend on particular font
  // metrics.
  shape.Width = paragraph->Width;
  shape.Height = paragraph->Height;
  // Lines made by the layout are left out of the stored record, which leaves three attributes.
  shape.WithLine = false;
  shape.BoldLength = 2;
  const TBytes stored = Stored(*paragraph);
  EXPECT_EQ(stored, ParagraphRecord(shape));

  auto loaded = ReadAs<TParagraphObj>(stored, CurrentVersion);
  // Loading leaves the layout invalid and the record holds no lines, so both must be made again
  // before comparing.
  loaded->Layout(Fixed.DC);
  EXPECT_EQ(Stored(*loaded), stored);
  EXPECT_THAT(LineSpans(*loaded), ElementsAreArray(LineSpans(*paragraph)));
}

TEST_F(TParagraphTest, TheStylesFaceIsStoredAsEmpty) {
  auto paragraph = Make("x");
  const TBytes bytes = Stored(*paragraph);
  // An empty face name, then the font height 42.
  const TBytes tail{0, 42, 0};
  // The height is stored low byte first, hence 42 and then 0.
  EXPECT_TRUE(std::equal(tail.begin(), tail.end(), bytes.end() - 3));
}

// The first record is cut after its 19 leading bytes (id 2, position to size 14, style and font
// flags 3) and given a text one character over the limit. The second loses its last four bytes:
// the font height and the end of the face name.
TEST_F(TParagraphTest, DamagedRecords) {
  TRecordShape shape;
  TBytes bytes = ParagraphRecord(shape);
  // A text beyond what attribute positions can address.
  TBytes tooLong(bytes.begin(), bytes.begin() + 2 + 14 + 3);
  Append(tooLong, PChar(std::string(MaxParagraphText + 1, 'a')));
  EXPECT_THROW(ReadAs<TParagraphObj>(tooLong, CurrentVersion), ObjStrError);
  // Cut short.
  EXPECT_THROW(ReadAs<TParagraphObj>(TBytes(bytes.begin(), bytes.end() - 4), CurrentVersion), ObjStrError);
}

// A stored line is a rectangle on the page; one beyond any document's
// reach would overflow the sums of its layout.
TEST_F(TParagraphTest, ALineBeyondTheDocumentIsAFileError) {
  struct TCase {
    TLRect Rect;
    bool Refused;
  };
  const TCase cases[] = {
      {{10, 0, INT32_MAX, 51}, true},
      {{INT32_MIN, 0, 110, 51}, true},
      {{10, 0, 110, MaxCoordinate + 1}, true},
      {{10, 0, 110, 51}, false},
  };
  for (const TCase& c : cases) {
    const TLRect& r = c.Rect;
    // Serves both as the trace label and as the tail of the expected error message.
    const std::string values = std::to_string(r.Left) + ", " + std::to_string(r.Top) + ", " + std::to_string(r.Right) +
                               ", " + std::to_string(r.Bottom);
    SCOPED_TRACE(values);
    TBytes bytes;
    PutAttr(bytes, 1721, 0, 5, akLine);
    for (int32_t v : {r.Left, r.Top, r.Right, r.Bottom}) Append(bytes, Int32(v));
    if (!c.Refused) {
      EXPECT_EQ(ReadAs<TAttrLineObj>(bytes, CurrentVersion)->Width(), 100);
      continue;
    }
    // Caught by hand because the message is compared too; the explicit failure covers a load that
    // does not throw.
    try {
      ReadAs<TAttrLineObj>(bytes, CurrentVersion);
      ADD_FAILURE() << "loaded";
    } catch (const ObjStrError& e) {
      EXPECT_EQ(e.what(), "TAttrLineObj.Load - Bad line " + values);
    }
  }
}

TEST_F(TParagraphTest, TabRangesThatMissTheTabsAreRebuilt) {
  TBytes b;
  Append(b, Int16(1714));
  // Zeroes for position, anchor, layout flag, width and height: 4 + 4 + 1 + 1 + 2 + 2 bytes.
  for (int i = 0; i < 14; ++i) b.push_back(0);
  Append(b, Int16(BaseStyleNumber));
  b.push_back(0);
  Append(b, PChar("a\t\tb"));
  Append(b, Int16(0));
  Append(b, Int16(1000));
  Append(b, Int16(1728));
  Append(b, Int16(2));
  // The tabs are at 1 and 2, but this range covers 0 and 1, so it takes in a letter and misses the
  // second tab.
  PutAttr(b, 1727, 0, 2, akTab);
  // A selection found in a record is dropped on loading.
  PutAttr(b, 1727, 1, 1, akSelection);
  // Version 1057 predates the format and font fields, so the record may end with its attributes.
  auto paragraph = ReadAs<TParagraphObj>(b, 1057);
  EXPECT_THAT(Ranges(paragraph->GetAttrs(), akTab), ElementsAre(TLineSpan{1, 2}));
  EXPECT_FALSE(paragraph->IsSelected());
  EXPECT_THAT(Diagnostics(), Contains(HasSubstr("Tab ranges rebuilt")));

  // Without any attribute list at all.
  TBytes none(b.begin(), b.begin() + 2 + 14 + 3 + 7 + 4);
  // A zero id stands where the list would begin. The tab range must then come from the text alone.
  Append(none, Int16(0));
  auto bare = ReadAs<TParagraphObj>(none, 1057);
  EXPECT_THAT(Ranges(bare->GetAttrs(), akTab), ElementsAre(TLineSpan{1, 2}));
}

}  // namespace
}  // namespace tavlin::test
