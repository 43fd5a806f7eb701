/*
 * Checks the bytes of enhanced metafiles at two levels. TEmfWriter is driven directly and its
 * output compared with hand-computed records, offsets and sizes; TEmfContext is driven through a
 * TDC, to see which records a drawing causes and in what order. Finish ends a metafile and hands
 * over its bytes, which EmfRecords then splits into views that are read by byte offset from the
 * start of each record. Type and size take the first 8 bytes, so the fields proper begin at offset
 * 8.
 */
#include "support/emf_writer.h"

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "harness/gui_app.h"
#include "harness/surface_fixtures.h"
#include "support/emf_context.h"
#include "support/painter_context.h"

namespace tavlin {
namespace {

using test::EmfRecords;
using test::TEmfRecordView;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Writes each word with its lowest byte first, as the format wants, whatever the byte order of the
// host.
std::vector<uint8_t> Words(std::initializer_list<uint32_t> words) {
  std::vector<uint8_t> bytes;
  for (uint32_t w : words)
    for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(w >> (8 * i)));
  return bytes;
}

std::vector<uint32_t> TypesOf(const std::vector<TEmfRecordView>& records) {
  std::vector<uint32_t> types;
  for (const TEmfRecordView& r : records) types.push_back(r.Type);
  return types;
}

TEST(EmfWriterTest, ASmallMetafileHasTheDocumentedLayout) {
  // The frame is one inch by half an inch, in hundredths of a millimetre. At 96 dpi that is 96 by
  // 48 pixels, hence inclusive bounds of 95 and 47.
  TEmfWriter writer({0, 0, 2540, 1270}, {96, 96});
  writer.SetMapMode(TMapMode::Anisotropic);
  writer.MoveTo({1, 2});
  writer.LineTo({3, 4});
  // Each record begins with its type and its size in bytes. The sizes add up to the total in the
  // header: 108 + 12 + 16 + 16 + 20 = 172. The reference device is 960 pixels wide, 10 inches at
  // 96 dpi and therefore 254 mm.
  const std::vector<uint8_t> golden = Words({
      // EMR_HEADER, 108 bytes
      1,          108,        0,    0,    95, 47,  // bounds: device pixels, inclusive
      0,          0,          2540, 1270,          // frame: hundredths of a millimetre
      0x464D4520, 0x00010000,                      // " EMF", version 1.0
      172,        5,                               // bytes, records
      1,                                           // handles (none but the reserved 0)
      0,          0,          0,                   // description, palette
      960,        960,        254,  254,           // reference device: pixels, millimetres
      0,          0,          0,                   // pixel format, OpenGL
      254000,     254000,                          // micrometres
      17,         12,         8,                   // EMR_SETMAPMODE anisotropic
      27,         16,         1,    2,             // EMR_MOVETOEX
      54,         16,         3,    4,             // EMR_LINETO
      14,         20,         0,    16,   20,      // EMR_EOF
  });
  EXPECT_EQ(writer.Finish(), golden);
  // Finish works once. Afterwards the writer is closed, for a second Finish as well as for further
  // records.
  EXPECT_THROW(writer.Finish(), Exception);
  EXPECT_THROW(writer.LineTo({0, 0}), Exception);
}

TEST(EmfWriterTest, FontsAreLogFontsWithUnicodeFaces) {
  TEmfWriter writer({0, 0, 100, 100}, {96, 96});
  TLogFont font;
  font.Weight = FontWeightBold;
  font.Italic = true;
  // The height and the face in the record come from the arguments, not from the TLogFont, whose
  // own were left at their defaults. Fonts and pens share one numbering that starts at 1.
  const uint32_t handle = writer.CreateFont(font, QStringLiteral("Liberation Serif"), -42, AnsiCharSet);
  EXPECT_EQ(handle, 1u);
  EXPECT_EQ(writer.CreatePen({TPenStyle::Dash, 3, ColorRed}), 2u);
  const std::vector<uint8_t> bytes = writer.Finish();
  const std::vector<TEmfRecordView> records = EmfRecords(bytes);
  ASSERT_THAT(TypesOf(records), ElementsAre(EmrHeader, EmrExtCreateFontIndirectW, EmrCreatePen, EmrEof));
  const TEmfRecordView& f = records[1];
  EXPECT_EQ(f.Size, 332u);
  EXPECT_EQ(f.U32(8), 1u);
  EXPECT_EQ(f.I32(12), -42);
  EXPECT_EQ(f.I32(28), 700);
  EXPECT_EQ(f.Data[32], 1);  // italic
  EXPECT_EQ(f.Data[33], 0);  // not underlined
  EXPECT_EQ(f.Data[35], AnsiCharSet);
  // The explicit length of 17 takes in the terminating zero, which the literal alone would drop.
  EXPECT_EQ(f.Utf16(40, 17), std::u16string(u"Liberation Serif\0", 17));
  const TEmfRecordView& p = records[2];
  EXPECT_EQ(p.Size, 28u);
  // The pen width is stored as a point whose y is not checked, so the colour follows at 24 and not
  // at 20. Red is 255 because it occupies the lowest byte.
  EXPECT_THAT((std::vector<int32_t>{p.I32(8), p.I32(12), p.I32(16), p.I32(24)}),
              ElementsAre(2, static_cast<int32_t>(TPenStyle::Dash), 3, 255));
  EXPECT_EQ(records[0].U32(56) & 0xFFFF, 3u);  // handles 1 and 2 and the reserved 0
}

// The fixed part takes 76 bytes, then comes the UTF-16 text padded to a multiple of four, then
// four bytes for each advance. "Ab" needs 4 bytes, so the advances start at 80 and end at 88.
// "Abc" needs 6, which ends at 82 and is padded to 84, and the record ends at 96.
TEST(EmfWriterTest, TextCarriesOneAdvancePerCharacter) {
  struct TCase {
    QString Text;
    uint32_t Size;
    uint32_t DxAt;
  };
  for (const TCase& c : {TCase{"Ab", 88, 80}, TCase{"Abc", 96, 84}}) {
    TEmfWriter writer({0, 0, 100, 100}, {96, 96});
    // Three advances are passed even for "Ab"; a size of 88 leaves room for two, so the third is
    // not written.
    writer.ExtTextOut({7, 9}, c.Text, {20, 22, 24}, 10, 10);
    const std::vector<uint8_t> bytes = writer.Finish();
    const std::vector<TEmfRecordView> records = EmfRecords(bytes);
    ASSERT_EQ(records.size(), 3u);
    const TEmfRecordView& t = records[1];
    EXPECT_EQ(t.Type, EmrExtTextOutW);
    EXPECT_EQ(t.Size, c.Size);
    EXPECT_EQ(t.U32(24), 1u);  // compatible graphics mode
    EXPECT_EQ(t.I32(36), 7);
    EXPECT_EQ(t.I32(40), 9);
    EXPECT_EQ(t.U32(44), uint32_t(c.Text.size()));
    EXPECT_EQ(t.U32(48), 76u);
    EXPECT_EQ(t.U32(72), c.DxAt);
    EXPECT_EQ(t.Utf16(76, c.Text.size()), c.Text.toStdU16String());
    for (qsizetype i = 0; i < c.Text.size(); ++i) EXPECT_EQ(t.I32(c.DxAt + 4 * i), 20 + 2 * i);
  }
}

class EmfContextTest : public test::TGuiTest {};

// The checks below index into the list of types, so a record added or moved there shifts the
// numbers after it. BeginDraw accounts for records 1 to 5 and EndDraw for the restore. No object
// is deleted in between: the second fill selects the brush of the first again instead of creating
// another.
TEST_F(EmfContextTest, TheSurfaceRecordsStatesMappingAndDrawing) {
  TEmfContext metafile({0, 0, 10000, 7000}, {96, 96});
  TLogFont log;
  log.Height = -42;
  log.FaceName = "Arial";
  const TFontSpec font(log);
  TDC dc(nullptr);
  dc.BeginDraw(&metafile);
  dc.SetFont(&font, ColorNavy);
  dc.TextOutL(10, 20, 6, "Tavlin");
  dc.SetPen(TPenStyle::Solid, 5, ColorBlue);
  dc.MoveToL(0, 0);
  dc.LineToL(100, 0);
  dc.FillLRect({0, 10, 50, 60}, QBrush(Qt::red));
  dc.FillLRect({60, 10, 90, 60}, QBrush(Qt::red));
  dc.EndDraw();
  const std::vector<uint8_t> bytes = metafile.Finish();
  const std::vector<TEmfRecordView> records = EmfRecords(bytes);
  ASSERT_FALSE(records.empty());
  EXPECT_THAT(TypesOf(records), ElementsAreArray({EmrHeader,
                                                  EmrSaveDC,
                                                  EmrSetMapMode,
                                                  EmrSetBkMode,
                                                  EmrSetWindowExtEx,
                                                  EmrSetViewportExtEx,
                                                  EmrExtCreateFontIndirectW,
                                                  EmrSelectObject,
                                                  EmrSetTextColor,
                                                  EmrExtTextOutW,
                                                  EmrCreatePen,
                                                  EmrSelectObject,
                                                  EmrMoveToEx,
                                                  EmrLineTo,
                                                  EmrCreateBrushIndirect,
                                                  EmrSelectObject,
                                                  EmrSelectObject,
                                                  EmrRectangle,
                                                  EmrSelectObject,
                                                  EmrSelectObject,
                                                  EmrSelectObject,
                                                  EmrRectangle,
                                                  EmrSelectObject,
                                                  EmrRestoreDC,
                                                  EmrEof}));
  // Size and count of the whole file stand in the first record although they are known only after
  // the last one.
  EXPECT_EQ(records[0].U32(48), bytes.size());
  EXPECT_EQ(records[0].U32(52), records.size());
  EXPECT_EQ(records[0].U32(56) & 0xFFFF, 4u);  // one font, pen and brush: the brush is used twice
  EXPECT_EQ(records[2].I32(8), static_cast<int32_t>(TMapMode::Anisotropic));
  EXPECT_EQ(records[3].I32(8), static_cast<int32_t>(TBkMode::Transparent));
  // Window 254 and viewport 96 make one inch of logical units equal to 96 pixels.
  EXPECT_THAT((std::vector<int32_t>{records[4].I32(8), records[4].I32(12), records[5].I32(8), records[5].I32(12)}),
              ElementsAre(254, 254, 96, 96));
  EXPECT_EQ(records[8].U32(8), ColorNavy);
  // The null pen keeps the rectangle of a fill from getting an outline.
  EXPECT_EQ(records[16].U32(8), StockNullPen);
  EXPECT_THAT((std::vector<int32_t>{records[17].I32(8), records[17].I32(12), records[17].I32(16), records[17].I32(20)}),
              ElementsAre(0, 10, 50, 60));
  EXPECT_EQ(records[18].U32(8), records[11].U32(8));  // the pen comes back after a fill
  // A relative restore: -1 means the most recently saved state.
  EXPECT_EQ(records[23].I32(8), -1);

  // The advances are the ones the surface measures with the same font.
  const TEmfRecordView& text = records[9];
  ASSERT_EQ(text.U32(44), 6u);
  EXPECT_EQ(text.Utf16(76, 6), u"Tavlin");
  int32_t sum = 0;
  // The offset of the advances is read from the record itself, since it depends on the length of
  // the text.
  for (int i = 0; i < 6; ++i) sum += text.I32(text.U32(72) + 4 * i);
  TImageContext image({10, 10}, 96);
  TDC measure(nullptr);
  measure.BeginDraw(&image);
  measure.SetFont(&font, ColorBlack);
  TLSize size;
  measure.GetTextExtentL("Tavlin", 6, size);
  measure.EndDraw();
  EXPECT_EQ(sum, size.Width);
  // Without this, advances and width that were both zero would pass as equal.
  EXPECT_GT(sum, 60);
}

// The codes of a symbol font mean nothing in a Unicode face, so text and font are translated
// together: p, 0xB3 and q become pi, greater-or-equal and theta, and the character set changes
// from symbol to default.
TEST_F(EmfContextTest, SymbolTextIsRecordedInUnicodeWithTheStandInFace) {
  TEmfContext metafile({0, 0, 1000, 1000}, {96, 96});
  TLogFont log;
  log.Height = -42;
  log.FaceName = "Orbeck Math";
  log.CharSet = SymbolCharSet;
  const TFontSpec font(log);
  TDC dc(nullptr);
  dc.ResumeDraw(&metafile);
  dc.SetFont(&font, ColorBlack);
  dc.TextOutL(0, 0, 3, "p\xB3q");
  dc.EndDraw();
  const std::vector<uint8_t> bytes = metafile.Finish();
  const std::vector<TEmfRecordView> records = EmfRecords(bytes);
  auto find = [&](uint32_t type) {
    for (const TEmfRecordView& r : records)
      if (r.Type == type) return r;
    // ADD_FAILURE notes the failure and goes on. FAIL would return without a value, which a lambda
    // with a result cannot do.
    ADD_FAILURE() << "no record " << type;
    return records.front();
  };
  const TEmfRecordView f = find(EmrExtCreateFontIndirectW);
  EXPECT_EQ(f.Utf16(40, 12), std::u16string(u"DejaVu Sans\0", 12));
  EXPECT_EQ(f.Data[35], DefaultCharSet);
  EXPECT_EQ(find(EmrExtTextOutW).Utf16(76, 3), u"\u03C0\u2265\u03B8");
}

TEST(EmfRecordsTest, ADamagedMetafileSplitsIntoNothing) {
  // The first record is well formed, but the second claims 200 bytes where 8 remain. The good one
  // is dropped as well: the result is all or nothing.
  EXPECT_TRUE(EmfRecords(Words({1, 12, 0, 14, 200})).empty());
  // A size of 6 is smaller than the type and size fields themselves.
  EXPECT_TRUE(EmfRecords(Words({1, 6})).empty());
  // Eight bytes are the smallest record accepted, one with no fields at all.
  EXPECT_EQ(EmfRecords(Words({1, 8, 14, 12, 0})).size(), 2u);
}

}  // namespace
}  // namespace tavlin
