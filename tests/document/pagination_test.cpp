#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "display/paint_info.h"
#include "document/document_fixtures.h"
#include "document/page_collection.h"
#include "document/page_preview.h"

namespace tavlin::test {
namespace {

using ::testing::ElementsAre;

// Default margins: pages of 2794 with 2540 to print on.
constexpr int32_t Printable = 2540;
// Distance between the tops of two stacked sheets, so the break that starts the second page has a
// PaperY of one step, the next of two.
constexpr int32_t PaperStep = 2794 + PageGap;

// A soft break: its y, carry and place among the stacked pages.
struct TSoft {
  // Carry is how far above Y the next page's content starts: a line at 2510 crossing a page end at
  // 2540 gives 30.
  int32_t Y;
  int16_t Carry;
  int32_t PaperY;
  bool operator==(const TSoft&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of TSoft;
// without it a failed match would print raw bytes.
void PrintTo(const TSoft& s, std::ostream* out) {
  *out << "{" << s.Y << " carry " << s.Carry << " paper " << s.PaperY << "}";
}

class PaginationTest : public TDocumentTest {
protected:
  std::vector<TSoft> SoftBreaks() const {
    std::vector<TSoft> found;
    for (TObject* item : *Doc)
      if (auto* soft = dynamic_cast<TSoftPageBrkObj*>(item))
        found.push_back({soft->GetY(TAnchor::MiddleLeft), soft->Carry, soft->PaperY});
    return found;
  }
  // An object of no class of its own, as tall as asked.
  TDisplayObj* AddBlock(int32_t y, int16_t height) {
    auto block = std::make_unique<TDisplayObj>();
    block->SetPos(Left, y, TAnchor::TopLeft);
    block->Width = 100;
    block->Height = height;
    return Doc->InsertNew(std::move(block), 0, uaNone, TInsertMode::Plain);
  }
};

TEST_F(PaginationTest, PageNumbersCountPageBreaksButNotContinuousSections) {
  EXPECT_EQ(Doc->PageNumberAt(0), 1);
  EXPECT_EQ(Doc->PageCount(), 1);
  AddHardBreak(500);
  AddSection(1000, TBreakKind::ContinuousSection, 127, 127);
  AddSection(1500, TBreakKind::NewPageSection, 127, 127);
  AddText(2000, "end");
  EXPECT_EQ(Doc->PageNumberAt(499), 1);
  EXPECT_EQ(Doc->PageNumberAt(500), 2);
  EXPECT_EQ(Doc->PageNumberAt(1200), 2);
  EXPECT_EQ(Doc->PageNumberAt(1500), 3);
  EXPECT_EQ(Doc->PageCount(), 3);
  // An inch below the middle of the hard break, and of the new-page section.
  EXPECT_DOUBLE_EQ(Doc->InchesOnPage(525 + 254), 1.0);
  EXPECT_DOUBLE_EQ(Doc->InchesOnPage(1500 + 254), 1.0);
}

// The line that crosses the page's end begins the next page.
TEST_F(PaginationTest, APageEndCarriesTheLineItCrosses) {
  TParagraphObj* crossing = AddText(Printable - 30, "x");
  AddText(4000, "end");
  Doc->Paginate(3000);
  // The line runs from 2510 to 2561 across the end at 2540, hence the carry of 30. A second break
  // would lie at 5050, beyond the 3000 asked for.
  EXPECT_THAT(SoftBreaks(), ElementsAre(TSoft{Printable, 30, PaperStep}));
  // ObjIndex refers to the object that is carried over, here the one just before the break in the
  // list.
  EXPECT_EQ(static_cast<TBreakObj*>(Doc->Object(1))->ObjIndex, Doc->IndexOf(crossing));
  // Going on from there, the next page starts at the carried line.
  Doc->Paginate(6000);
  EXPECT_THAT(SoftBreaks(), ElementsAre(TSoft{Printable, 30, PaperStep}, TSoft{2 * Printable - 30, 0, 2 * PaperStep}));
}

TEST_F(PaginationTest, ACarryOfAWholePageBecomesZero) {
  AddBlock(0, 3000);
  Doc->Paginate(3000);
  // The block starts at the top of the page, so carrying it would take 2540, the full page, and
  // the next page would start at the same y again. With a carry of 0 the block is cut instead.
  EXPECT_THAT(SoftBreaks(), ElementsAre(TSoft{Printable, 0, PaperStep}));
}

TEST_F(PaginationTest, AHardBreakEndsItsPageAndTheNextIsMeasuredFromIt) {
  AddText(0, "a");
  THardPageBrkObj* hard = AddHardBreak(1000);
  AddText(4000, "end");
  Doc->Paginate(5000);
  const int32_t from = hard->GetY(TAnchor::MiddleLeft);
  EXPECT_THAT(SoftBreaks(), ElementsAre(TSoft{from + Printable, 0, 2 * PaperStep}));
  EXPECT_EQ(Doc->NextForcedBreak(0), hard);
  EXPECT_EQ(Doc->NextForcedBreak(1000), nullptr);
}

TEST_F(PaginationTest, AContinuousSectionDoesNotEndAPage) {
  AddSection(1000, TBreakKind::ContinuousSection, 127, 127);
  AddText(4000, "end");
  Doc->Paginate(3000);
  EXPECT_THAT(SoftBreaks(), ElementsAre(TSoft{Printable, 0, PaperStep}));
}

// Margins that leave nothing to print on would never advance a page.
TEST_F(PaginationTest, MarginsWithoutPrintableHeightGiveWayToTheDefaults) {
  AddSection(0, TBreakKind::ContinuousSection, 127, 127, 1500, 1500);
  AddText(9000, "end");
  EXPECT_EQ(Doc->PrintableHeightAt(100), Printable);
  EXPECT_EQ(Doc->PageHeightAt(100), 2794);
  Doc->Paginate(10000);
  EXPECT_THAT(SoftBreaks(), ElementsAre(TSoft{Printable, 0, PaperStep}, TSoft{2 * Printable, 0, 2 * PaperStep},
                                        TSoft{3 * Printable, 0, 3 * PaperStep}));
  EXPECT_EQ(Doc->PageCount(), 4);

  TPageSetupObj* turned = AddSection(9500, TBreakKind::NewPageSection, 1500, 1500);
  turned->SetControl(std::make_unique<TMarginCtrlObj>(1500, 1500, 1200, 1200, true));
  EXPECT_EQ(Doc->PrintableHeightAt(9600), 2159 - 254);
}

TEST_F(PaginationTest, PaginationStopsAPageBelowTheDocument) {
  AddText(0, "a");
  Doc->Paginate(INT32_MAX);
  // The text ends at 51, so one break follows it at 2540; the next, at 5080, is left out however
  // far down the call asks to go.
  EXPECT_THAT(SoftBreaks(), ElementsAre(TSoft{Printable, 0, PaperStep}));
}

// An object as far down as a document reaches stands below more pages than
// the collection has room for breaks: pagination divides what it can hold
// and leaves the rest to the last page.
TEST_F(PaginationTest, PagesBeyondTheRoomForBreaksAreNotDivided) {
  AddText(0, "a");
  AddBlock(MaxCoordinate - 100, 50);
  Doc->Paginate(INT32_MAX);
  ASSERT_EQ(Doc->GetCount(), MaxCollectionSize);
  const std::vector<TSoft> soft = SoftBreaks();
  ASSERT_EQ(soft.size(), std::size_t(MaxCollectionSize - 2));
  EXPECT_EQ(soft.front(), (TSoft{Printable, 0, PaperStep}));
  EXPECT_EQ(soft.back().Y, int32_t(soft.size()) * Printable);
  EXPECT_EQ(Doc->PageCount(), MaxCollectionSize - 1);
  Doc->Paginate(INT32_MAX);  // going on finds no more room either
  EXPECT_EQ(SoftBreaks().size(), soft.size());
}

TEST_F(PaginationTest, SoftBreaksBelowAPointGo) {
  AddText(8000, "end");
  Doc->Paginate(8000);
  ASSERT_EQ(SoftBreaks().size(), 3u);
  int removed = 0;
  Doc->OnRemove = [&](TDisplayObj& obj) { removed += dynamic_cast<TSoftPageBrkObj*>(&obj) != nullptr; };
  Doc->RemoveSoftBreaksBelow(3000);
  EXPECT_EQ(removed, 2);
  EXPECT_THAT(SoftBreaks(), ElementsAre(TSoft{Printable, 0, PaperStep}));
  EXPECT_EQ(Doc->LastSoftBreak()->GetY(TAnchor::MiddleLeft), Printable);
  EXPECT_EQ(Doc->Bottom, 8051);
}

// ---------------------------------------------------------------------------
// Pages of the preview

// A document of nothing but page breaks has one page more than breaks, and
// so one more than the preview has room for: its last page reaches to the
// document's end.
TEST_F(PaginationTest, ThePreviewMakesNoMorePagesThanItCanHold) {
  for (int i = 0; i < MaxCollectionSize; ++i) AddHardBreak(100 * i);
  TPgPreviewCollection preview(*Doc);
  ASSERT_EQ(preview.GetCount(), MaxCollectionSize);
  const TPageCollection& last = *preview.Page(MaxCollectionSize - 1);
  EXPECT_EQ(last.TopBreak, Doc->Object(MaxCollectionSize - 2));
  EXPECT_EQ(last.BottomBreak, nullptr);
}

TEST_F(PaginationTest, APageIsThePaperAroundItsBand) {
  TParagraphObj* crossing = AddText(Printable - 30, "x");
  TParagraphObj* above = AddText(100, "above");
  Doc->Paginate(3000);
  auto* soft = static_cast<TBreakObj*>(Doc->Object(2));
  ASSERT_TRUE(soft->IsBreak());

  const TMarginCtrlObj margins;
  TPageCollection page(soft, nullptr, &margins, PaperStep);
  EXPECT_EQ(page.PageRect, (TLRect{0, Printable - 30 - 127, 2159, Printable - 30 - 127 + 2794}));
  EXPECT_EQ(page.BandTop(), Printable - 30);
  page.AddShared(above);
  page.AddShared(crossing);
  page.AddShared(soft);

  Metrics.Log.clear();
  TPaintInfo info;
  info.Options = poDocumentWindow;
  info.ClipRect = {0, 0, 3000, 6000};
  page.Paint(Surface, info);
  int texts = 0, aboveTexts = 0;
  for (const std::string& line : Metrics.Log) {
    texts += line.find("\"x\"") != std::string::npos;
    aboveTexts += line.find("\"above\"") != std::string::npos;
  }
  EXPECT_EQ(aboveTexts, 0);
  EXPECT_EQ(texts, 1);
  EXPECT_EQ(Metrics.Log.front().rfind("Fill", 0), 0u);

  const TPageCollection first(nullptr, soft, nullptr, 0);
  EXPECT_EQ(first.PageRect, (TLRect{0, -127, 2159, 2794 - 127}));
  EXPECT_EQ(first.BandBottom(), Printable);
}

}  // namespace
}  // namespace tavlin::test
