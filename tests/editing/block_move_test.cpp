// Moving the selection as a whole, as the mover of a right-button drag
// drops it.
#include <gtest/gtest.h>

#include "editing/mouse_fixtures.h"
#include "editing/mouse_highlight.h"

namespace tavlin::test {
namespace {

using BlockMoveTest = TMouseTest;

TEST_F(BlockMoveTest, MoveToTakesTheSelectedEquationsToTheNewCornerAndUndoBringsThemBack) {
  TMathObj* left = AddEquation(300, 100, "a");
  TMathObj* right = AddEquation(700, 100, "Add(b, c)");
  TMathObj* other = AddEquation(300, 600, "d");
  auto& h = StartAs<TMouseHighlightObj>();
  SweepAround(h, *left, *right);
  ASSERT_EQ(h.SelCount, 2);
  const TLRect box = h.GetBounds();
  const TLRect leftBefore = left->GetBounds();
  const TLRect rightBefore = right->GetBounds();
  const TBytes before = Stored();

  Doc->UndoStack->Push(std::make_unique<THighlightUndo>(h, uaDragMove, Caret));
  h.MoveTo(box.Left + 100, box.Top + 300, TAnchor::TopLeft);

  // The two are copies now, placed by the offset and selected; the
  // equation that was not selected stays.
  std::vector<std::string> moved;
  for (TDisplayObj* item : h.RangeItems()) {
    auto* equation = dynamic_cast<TMathObj*>(item);
    if (!equation || !equation->IsSelected()) continue;
    const TLRect r = equation->GetBounds();
    moved.push_back(TextOf(*equation) + "@" + std::to_string(r.Left) + "," + std::to_string(r.Top));
  }
  EXPECT_EQ(moved,
            (std::vector<std::string>{
                "a@" + std::to_string(leftBefore.Left + 100) + "," + std::to_string(leftBefore.Top + 300),
                "Add(b, c)@" + std::to_string(rightBefore.Left + 100) + "," + std::to_string(rightBefore.Top + 300)}));
  EXPECT_EQ(h.SelCount, 2);
  EXPECT_EQ(Doc->GetCount(), 3);
  EXPECT_EQ(other->GetBounds().Top, 600);
  EXPECT_EQ(h.GetBounds().Left, box.Left + 100);
  EXPECT_EQ(h.GetBounds().Top, box.Top + 300);

  EditUndo();
  EXPECT_TRUE(SameBytes(Stored(), before));
}

}  // namespace
}  // namespace tavlin::test
