#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "document/document_fixtures.h"

namespace tavlin::test {
namespace {

using ::testing::HasSubstr;

class LineGridTest : public TDocumentTest {};

// Lines of 40; a paragraph from 460 to 500 and a block ending at 45 above.
TEST_F(LineGridTest, TheGridRunsFromTheBottomOfTheBlockAbove) {
  SetGrid(227);
  ASSERT_EQ(Doc->DefaultLineHeight(), 40);
  AddText(5, "a");
  AddText(460, "b");
  ASSERT_EQ(Doc->Object(1)->GetY(TAnchor::BottomLeft), 500);
  EXPECT_EQ(Doc->GridY(0, 575), 540);
  EXPECT_EQ(Doc->GridY(0, 500), 500);
  // 499 lies above the paragraph's bottom: the grid of the block before it.
  EXPECT_EQ(Doc->GridY(0, 499), 485);
  EXPECT_EQ(Doc->GridY(0, 30), 0);
}

TEST_F(LineGridTest, LinesInEmptySpace) {
  AddText(0, "a");
  EXPECT_EQ(Doc->LineY(200, 130, TWhichLine::At), 102);
  EXPECT_EQ(Doc->LineBelow(200, 130), 153);
  EXPECT_EQ(Doc->LineAbove(200, 130), 51);
  // Below a paragraph's last line the search goes on past its bottom.
  EXPECT_EQ(Doc->LineBelow(200, 20), 51);
  EXPECT_EQ(Doc->LineHeightAt(200, 20), TextLine);
}

struct TLeadingCase {
  const char* Name;
  int16_t Twips;
};

class ZeroLeadingTest : public LineGridTest, public ::testing::WithParamInterface<TLeadingCase> {};

// A leading of 0 or less would divide by zero on the grid and give the
// writers no line to advance by; the font size's leading stands in.
TEST_P(ZeroLeadingTest, TheGridAndTheWritersStillWork) {
  SetGrid(GetParam().Twips);
  EXPECT_EQ(Doc->DefaultLineHeight(), TextLine);
  AddText(0, "a");
  AddText(400, "b");
  EXPECT_EQ(Doc->GridY(0, 300), Doc->Object(0)->GetY(TAnchor::BottomLeft) + 5 * TextLine);
  EXPECT_GT(Doc->LineBelow(0, 300), 300);
  Doc->ShiftBelow(0, 200, uaNone, false, 0);
  const std::string rtf = ExportedText([&](TExportStream& s) { Doc->WriteRTF(s, Surface, 1); });
  EXPECT_THAT(rtf, HasSubstr("\\par"));
  ASSERT_TRUE(Doc->PlainText().has_value());
}

INSTANTIATE_TEST_SUITE_P(Rows, ZeroLeadingTest,
                         ::testing::Values(TLeadingCase{"Zero", 0}, TLeadingCase{"Negative", -300}),
                         [](const auto& row) { return std::string(row.param.Name); });

}  // namespace
}  // namespace tavlin::test
