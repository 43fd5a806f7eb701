/*
 * Checks how PlaceBetween fits the objects of Source between the two halves of a split paragraph.
 * Head lives in Doc and is changed in place, while the tail and whatever does not merge into Head
 * end up in Placed. The tests look at the texts, the positions and the caret that result.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "document/document_fixtures.h"

namespace tavlin::test {
namespace {

using ::testing::ElementsAre;

// A paste that splits the paragraph "ab|gh": head "ab" stays in the
// document, tail "gh" waits for the pasted content to be placed.
class PlaceBetweenTest : public TDocumentTest {
protected:
  void SetUp() override {
    TDocumentTest::SetUp();
    Source = std::make_unique<TDisplayCollection>(Defaults.get());
    Placed = std::make_unique<TDisplayCollection>(Defaults.get());
    Head = AddText(0, "ab");
  }
  void AddSource(std::unique_ptr<TDisplayObj> obj) { Source->InsertNew(std::move(obj), 0, uaNone, TInsertMode::Plain); }
  // Lays the paragraph out before handing it over, so that it has its lines and height when it is
  // placed.
  std::unique_ptr<TParagraphObj> Paragraph(int32_t y, std::string text) {
    auto paragraph = std::make_unique<TParagraphObj>(Left, Text(), std::move(text), y);
    paragraph->SetMargins(Left, ColumnRight);
    paragraph->Layout(Surface);
    return paragraph;
  }
  // Layout() describes Doc, so Placed takes its place for the call; the second swap must follow,
  // or Head's owner would stay in Placed.
  std::vector<std::string> PlacedLayout() {
    Doc.swap(Placed);
    std::vector<std::string> rows = Layout();
    Doc.swap(Placed);
    return rows;
  }

  std::unique_ptr<TDisplayCollection> Source;
  std::unique_ptr<TDisplayCollection> Placed;
  TParagraphObj* Head = nullptr;
};

TEST_F(PlaceBetweenTest, TheFirstParagraphJoinsTheHeadAndTheTailTheLast) {
  AddSource(Paragraph(500, "cd"));
  AddSource(Paragraph(602, "ef"));
  // "cd" moves from 500 into Head at 0, so "ef", 602 - 500 = 102 below it, lands at 102.
  Placed->PlaceBetween(Surface, Head, Paragraph(51, "gh"), *Source);
  EXPECT_EQ(Head->GetText(), "abcd");
  // "ef" keeps its distance below "cd", which is now the end of the head.
  EXPECT_THAT(PlacedLayout(), ElementsAre("P:efgh@127,102"));
  // Offset 2 is the seam between the pasted "ef" and the tail "gh".
  EXPECT_EQ(static_cast<TParagraphObj*>(Placed->Object(0))->GetCaret(), 2);
}

TEST_F(PlaceBetweenTest, WithoutAPastedParagraphAtTheEndTheTailGoesBelow) {
  AddSource(std::make_unique<THardPageBrkObj>(Text(), TBreakKind::HardPage, 0, 500));
  Placed->PlaceBetween(Surface, Head, Paragraph(51, "gh"), *Source);
  EXPECT_EQ(Head->GetText(), "ab");
  // A break cannot merge with text, so it goes to 51, right under Head, and pushes the tail from
  // 51 down to 153.
  EXPECT_THAT(PlacedLayout(), ElementsAre("B@0,51", "P:gh@127,153"));
  EXPECT_EQ(static_cast<TParagraphObj*>(Placed->Object(1))->GetCaret(), 0);
}

TEST_F(PlaceBetweenTest, WithoutATailTheLastParagraphTakesTheCaretAtItsEnd) {
  AddSource(Paragraph(500, "cd"));
  AddSource(Paragraph(551, "ef"));
  Placed->PlaceBetween(Surface, nullptr, nullptr, *Source);
  // With no head to line up with, the objects keep the positions they had in Source.
  EXPECT_THAT(PlacedLayout(), ElementsAre("P:cd@127,500", "P:ef@127,551"));
  EXPECT_EQ(static_cast<TParagraphObj*>(Placed->Object(1))->GetCaret(), 2);
}

TEST_F(PlaceBetweenTest, AHeadWithoutTextCannotGoOnWithAnotherObject) {
  Head->SetText("");
  AddSource(std::make_unique<THardPageBrkObj>(Text(), TBreakKind::HardPage, 0, 500));
  // Caught by hand because the message is checked as well as the type.
  try {
    Placed->PlaceBetween(Surface, Head, nullptr, *Source);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "First.NoText in TDisplayCollection.PlaceBetween");
  }
  EXPECT_EQ(Placed->GetCount(), 0);
}

}  // namespace
}  // namespace tavlin::test
