/*
 * Checks the page and section breaks that stand between paragraphs: their defaults, stored
 * records, hit testing, copying, layout, RTF and painting. The tests build breaks directly or read
 * them from hand-made bytes, then compare fields, written bytes or the log of a drawing surface.
 * Soft and hard breaks differ throughout: a soft one is a thin band that cannot be selected or
 * cloned, a hard one has a caption and can be both. Measures are in units of 1/254 inch.
 */
#include "text/break_obj.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/color_list.h"
#include "text/control_obj.h"
#include "text/old_controls.h"
#include "text/page_setup.h"
#include "text/text_fixtures.h"

namespace tavlin::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using BreakObjTest = TTextTest;

TEST_F(BreakObjTest, ANewBreak) {
  TBreakObj brk;
  EXPECT_EQ(brk.X, 0);
  EXPECT_EQ(brk.Anchor, TAnchor::MiddleLeft);
  EXPECT_EQ(brk.Height, 4);
  EXPECT_EQ(brk.LayoutValid, 1);
  EXPECT_TRUE(brk.IsBreak());
  THardPageBrkObj hard(Control(), TBreakKind::HardPage, 5000, 300);
  EXPECT_EQ(hard.Anchor, TAnchor::TopLeft);
  // 288 twips are a fifth of an inch: 288 / 1440 * 254 = 50.8, rounded to 51.
  EXPECT_EQ(hard.Height, 51);  // 288 twips
  EXPECT_EQ(hard.PaperY, 5000);
  // The soft break takes its own Y first and PaperY second, the reverse of the hard break above,
  // where 5000 is PaperY and 300 is Y.
  TSoftPageBrkObj soft(Control(), 700, 2842);
  EXPECT_EQ(soft.BreakKind, TBreakKind::SoftPage);
  EXPECT_EQ(soft.Anchor, TAnchor::MiddleLeft);
  EXPECT_EQ(soft.GetY(TAnchor::MiddleLeft), 700);
}

TEST_F(BreakObjTest, RecordsAtTheCurrentVersion) {
  THardPageBrkObj hard(Control(), TBreakKind::HardPage, 5000, 300);
  hard.Carry = 12;
  hard.ObjIndex = 7;
  const TBytes hardBytes{0x04, 0x07, 0,    0,    0, 0, 0x2C, 0x01, 0,    0,    0, 1, 0, 0,
                         51,   0,    0x31, 0x75, 0, 1, 12,   0,    0x88, 0x13, 0, 0, 7, 0};
  EXPECT_EQ(Stored(hard), hardBytes);
  auto loaded = ReadAs<THardPageBrkObj>(hardBytes, CurrentVersion);
  EXPECT_EQ(loaded->Style, Control());
  EXPECT_EQ(loaded->BreakKind, TBreakKind::HardPage);
  EXPECT_EQ(loaded->Carry, 12);
  EXPECT_EQ(loaded->PaperY, 5000);
  EXPECT_EQ(loaded->ObjIndex, 7);
  EXPECT_EQ(loaded->Y, 300);
  EXPECT_EQ(loaded->Height, 51);
  // The height comes back from the record, but the layout is marked invalid, so a loaded break is
  // measured again before it is relied on.
  EXPECT_EQ(loaded->LayoutValid, 0);

  // A PaperY of 70000 does not fit in 16 bits, and a negative Y must keep its sign; both have to
  // survive the record.
  TSoftPageBrkObj soft(nullptr, -20, 70000);
  soft.Carry = 2793;  // the most a page carries
  const TBytes softBytes{0x02, 0x07, 0,    0,    0, 0, 0xEC, 0xFF, 0xFF, 0xFF, 3,    1, 0, 0,
                         4,    0,    0x30, 0x75, 0, 0, 0xE9, 0x0A, 0x70, 0x11, 0x01, 0, 0, 0};
  EXPECT_EQ(Stored(soft), softBytes);
  auto back = ReadAs<TSoftPageBrkObj>(softBytes, CurrentVersion);
  EXPECT_EQ(back->Style, &Sheet->BaseStyle());  // "no style" is stored as the base style
  EXPECT_EQ(back->Carry, 2793);
  EXPECT_EQ(back->PaperY, 70000);

  TBreakObj plain;
  plain.BreakKind = TBreakKind::NewPageSection;
  // Only the id is compared byte by byte here; the kind is checked by reading the record back.
  TBytes plainBytes = Stored(plain);
  EXPECT_EQ(plainBytes[0], 0x00);
  EXPECT_EQ(plainBytes[1], 0x07);
  EXPECT_EQ(ReadAs<TBreakObj>(plainBytes, CurrentVersion)->BreakKind, TBreakKind::NewPageSection);
}

// A break carries the part of its page's last line that goes on to the
// next page: less than a page, and no page is taller than TallestPage.
TEST_F(BreakObjTest, ACarryOfMoreThanAPageIsAFileError) {
  // The records around the carry: a hard break and a page setup (the break
  // fields after the character-object record), and an old page break.
  auto breakHead = [](uint16_t id) {
    TBytes bytes = DisplayRecord(id, 0, 300);
    Append(bytes, Int16(30001));  // style
    bytes.push_back(0);           // FontFlags
    bytes.push_back(static_cast<uint8_t>(id == 1820 ? TBreakKind::NewPageSection : TBreakKind::HardPage));
    return bytes;
  };
  TBytes breakTail;
  Append(breakTail, Int32(5000));  // PaperY
  Append(breakTail, Int16(0));     // ObjIndex
  // A page setup reads its collection of controls after the break fields, so the record needs one,
  // even if empty, to load to its end.
  TBytes setupTail = breakTail;
  Append(setupTail, Int16(1100));  // Controls: an empty collection
  Append(setupTail, Int16(0));
  // The old record has a single byte between the display fields and the carry: no style and no
  // break kind.
  TBytes oldHead = DisplayRecord(1790, 0, 300);
  oldHead.push_back(0);
  struct TShape {
    const char* Name;
    TBytes Head, Tail;
  };
  const TShape shapes[] = {{"THardPageBrkObj", breakHead(1796), breakTail},
                           {"TPageSetupObj", breakHead(1820), setupTail},
                           {"TOldPageBrkObj", oldHead, breakTail}};
  for (const TShape& shape : shapes) {
    auto record = [&](int carry) {
      TBytes bytes = shape.Head;
      Append(bytes, Int16(carry));
      bytes.insert(bytes.end(), shape.Tail.begin(), shape.Tail.end());
      return bytes;
    };
    // One below the lowest carry, the first one too large, and the largest a 16-bit field can
    // hold.
    for (int carry : {-1, int(TallestPage), int(INT16_MAX)}) {
      SCOPED_TRACE(std::string(shape.Name) + " " + std::to_string(carry));
      try {
        // The record is read as the base class, and the id in its first bytes picks the class to
        // build; the class name in the error shows which reader refused it.
        ReadAs<TDisplayObj>(record(carry), CurrentVersion);
        // Reached only if the load did not throw. The failure is not fatal, so the remaining
        // carries and shapes still run.
        ADD_FAILURE() << "loaded";
      } catch (const ObjStrError& e) {
        EXPECT_EQ(e.what(), std::string(shape.Name) + ".Load - Bad carry " + std::to_string(carry));
      }
    }
    EXPECT_NO_THROW(ReadAs<TDisplayObj>(record(TallestPage - 1), CurrentVersion)) << shape.Name;
  }
  // Ties the constant to the default page: if the paper height changed alone, the carry check
  // would no longer match it.
  EXPECT_EQ(TMarginCtrlObj().PageHeight(), TallestPage);
}

TEST_F(BreakObjTest, ABreakSpansItsBandAtAnyX) {
  TBreakObj brk;
  brk.Y = 100;  // rows 98 to 101
  EXPECT_TRUE(brk.ContainsPoint(-5000, 98));
  EXPECT_TRUE(brk.ContainsPoint(90000, 101));
  EXPECT_FALSE(brk.ContainsPoint(0, 102));
  EXPECT_FALSE(brk.ContainsPoint(0, 97));
  // The rectangle's bottom edge is outside it: a bottom of 99 still covers row 98, the first of
  // the band, while 98 does not. The left and right edges play no part.
  EXPECT_TRUE(brk.IntersectsRect({-5000, 101, -4000, 200}));
  EXPECT_FALSE(brk.IntersectsRect({0, 102, 10, 200}));
  EXPECT_TRUE(brk.IntersectsRect({0, 0, 10, 99}));
  EXPECT_FALSE(brk.IntersectsRect({0, 0, 10, 98}));
}

TEST_F(BreakObjTest, SoftBreaksAreNeverSelectedOrCopied) {
  TSoftPageBrkObj soft(Control(), 100, 0);
  soft.Select();
  EXPECT_FALSE(soft.IsSelected());
  soft.SetMarked(true);
  EXPECT_FALSE(soft.IsMarked());
  // A soft break has no clone, so code that copies a range of objects must expect null here.
  EXPECT_EQ(soft.CloneMe(), nullptr);
}

TEST_F(BreakObjTest, HardBreakCloneLayoutAndAssign) {
  THardPageBrkObj hard(Control(), TBreakKind::HardPage, 5000, 300);
  hard.Carry = 3;
  hard.ObjIndex = 4;
  auto clone = hard.CloneMe();
  ASSERT_NE(dynamic_cast<THardPageBrkObj*>(clone.get()), nullptr);
  EXPECT_EQ(Stored(*clone), Stored(hard));

  TFixedSurface surface;
  hard.Height = 10;
  hard.LayoutValid = 0;
  // Layout returns the change in height, 51 - 10 = 41, and marks the layout valid; a second call
  // therefore returns 0.
  EXPECT_EQ(hard.Layout(surface.DC), 41);
  EXPECT_EQ(hard.Height, 51);
  EXPECT_EQ(hard.LayoutValid, 1);
  EXPECT_EQ(hard.Layout(surface.DC), 0);

  auto from = std::make_unique<TSoftPageBrkObj>(nullptr, 900, 6000);
  from->Carry = 11;
  from->ObjIndex = 12;
  // Ownership of the source passes to the call. The break kind, carry, PaperY and object index are
  // taken over, while Y stays at 300 instead of the source's 900.
  hard.AssignBreak(std::move(from));
  EXPECT_EQ(hard.BreakKind, TBreakKind::SoftPage);
  EXPECT_EQ(hard.Carry, 11);
  EXPECT_EQ(hard.PaperY, 6000);
  EXPECT_EQ(hard.ObjIndex, 12);
  EXPECT_EQ(hard.Y, 300);  // the position is not a break field
}

TEST_F(BreakObjTest, RTFOfBreaks) {
  struct TRow {
    TBreakKind Kind;
    const char* RTF;
  };
  using enum TBreakKind;
  // The two section kinds write no text of their own, yet still move the origin: 400 plus half of
  // 51, rounded down, is 425.
  for (const TRow& row : {TRow{SoftPage, "\\softpage"}, TRow{HardPage, "\\page"}, TRow{NewPageSection, ""},
                          TRow{ContinuousSection, ""}}) {
    THardPageBrkObj brk(Control(), row.Kind, 0, 400);
    TRTFContext context{nullptr, 1, 0, {127, 0}};
    EXPECT_EQ(ExportedText([&](TExportStream& s) { brk.WriteRTF(s, context); }), row.RTF);
    EXPECT_EQ(context.Origin.Y, 425) << "the writer continues from the break's middle";
    EXPECT_EQ(context.Origin.X, 127);
  }
}

TEST_F(BreakObjTest, ASoftBreakPaintsADashedLineOnlyWhenPageBreaksShow) {
  // Either the page-break or the document-window option shows the line, but page preview overrides
  // the page-break option. The line runs across the clip rectangle, from -10 to 2200, at the
  // break's middle.
  const std::pair<uint16_t, bool> rows[] = {
      {0, false},
      {poPageBreaks, true},
      {poDocumentWindow, true},
      {poPageBreaks | poPagePreview, false},
      {poPictureExport, false},
      {poSectionMarks, false},
  };
  for (auto [options, drawn] : rows) {
    TFixedSurface surface;
    TSoftPageBrkObj soft(Control(), 500, 0);
    TPaintInfo info;
    info.Options = options;
    info.ClipRect = {-10, 0, 2200, 1000};
    soft.Paint(surface.DC, info);
    if (drawn)
      EXPECT_THAT(surface.Log(), ElementsAre("Line -10,500 2200,500 pen 1,1,#000080")) << options;
    else
      EXPECT_THAT(surface.Log(), IsEmpty()) << options;
  }
}

TEST_F(BreakObjTest, AHardBreakPaintsItsCaptionBetweenDottedLines) {
  // The blocks below share this break and the paint info, so the selection and the clip rectangle
  // set in one carry over to the next.
  THardPageBrkObj hard(Control(), TBreakKind::HardPage, 0, 300);
  TPaintInfo info;
  info.Options = poDocumentWindow;
  info.ClipRect = {0, 0, 2159, 1000};
  {
    TFixedSurface surface;
    hard.Paint(surface.DC, info);
    // "(Page break)" is 166 wide and 38 high at the 32-unit em of 9 points,
    // its middle at the break's, y 325.
    EXPECT_THAT(surface.Log(),
                ElementsAre("Text 996,306 \"(Page break)\" Times New Roman 32 #000080",
                            "Line 0,325 961,325 pen 2,1,#000080", "Line 1197,325 2159,325 pen 2,1,#000080"));
    EXPECT_EQ(hard.Width, 2159);
  }
  {
    // Lines of no positive length are left out; a selected break is filled
    // across the page and drawn in the highlight text colour.
    info.ClipRect = {961, 0, 1197, 1000};
    hard.Select();
    TFixedSurface surface;
    hard.Paint(surface.DC, info);
    const std::string color = ToQColor(ColorList->HighlightTextColor).name().toStdString();
    ASSERT_EQ(surface.Log().size(), 2u);
    // Only the rectangle is compared; the fill colour is left open.
    EXPECT_THAT(surface.Log()[0], ::testing::StartsWith("Fill 0,300 2159,351 "));
    EXPECT_EQ(surface.Log()[1], "Text 996,306 \"(Page break)\" Times New Roman 32 " + color);
  }
  {
    // The break is still selected, but in page preview neither its fill nor its caption is drawn.
    info.Options = poPageBreaks | poPagePreview;
    TFixedSurface surface;
    hard.Paint(surface.DC, info);
    EXPECT_THAT(surface.Log(), IsEmpty());
  }
}

}  // namespace
}  // namespace tavlin::test
