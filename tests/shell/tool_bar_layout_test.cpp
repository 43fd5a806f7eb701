// The tool bar's layout: one row when the frame is wide enough, the combo
// boxes on a second row when it is not.
#include <gtest/gtest.h>

#include "shell/tool_bar_layout.h"

namespace tavlin {
namespace {

// Checks the coordinates LayOutToolBar returns for a row of 21 button slots, where slot 7 is split
// into an upper and a lower digit button, and for the three combo boxes after them. The constants
// work out where the buttons end and how wide the boxes are, so that the second test can probe the
// exact frame width at which the layout changes.
constexpr int Slots = 21;
constexpr int Digits = 7;
// 1 + 21 slots of a button less the pixel each overlaps.
constexpr int ButtonsEnd = 1 + Slots * (ToolButtonSize - 1);
constexpr int CombosWidth = ToolComboWidths[0] + ToolComboWidths[1] + ToolComboWidths[2];

TEST(ToolBarLayout, ButtonsRunFromTheLeftOverlappingByAPixel) {
  const TToolBarLayout layout = LayOutToolBar(Slots, Digits, 2000);
  ASSERT_EQ(layout.Buttons.size(), 21u);
  EXPECT_EQ(layout.Buttons[0], (TToolRect{1, 1, ToolButtonSize, ToolButtonSize}));
  EXPECT_EQ(layout.Buttons[1].X, 1 + ToolButtonSize - 1);
  EXPECT_EQ(layout.Buttons[20].X, 1 + 20 * (ToolButtonSize - 1));
  const TToolRect upper = layout.Buttons[Digits];
  EXPECT_EQ(layout.LowerDigits.X, upper.X);
  EXPECT_EQ(layout.LowerDigits.Y, upper.Y + upper.Height - 1) << "the lower digit button overlaps by a pixel";
  EXPECT_EQ(layout.LowerDigits.Y + layout.LowerDigits.Height, upper.Y + ToolButtonSize);
}

TEST(ToolBarLayout, TheCombosMoveToASecondRowInANarrowFrame) {
  struct TCase {
    int Width;
    int PanelHeight;
    TToolRect FirstCombo;
  };
  // The boxes still fit at exactly ButtonsEnd + CombosWidth: they start 2 pixels past ButtonsEnd
  // but overlap by a pixel twice, so the two cancel. One pixel less wraps them, and the panel
  // height and the y of the boxes both grow by 26 (29 to 55, 2 to 28).
  for (const TCase& c : {TCase{ButtonsEnd + CombosWidth, 29, {ButtonsEnd + 2, 2, ToolComboWidths[0], ToolComboHeight}},
                         TCase{ButtonsEnd + CombosWidth - 1, 55, {1, 28, ToolComboWidths[0], ToolComboHeight}},
                         TCase{300, 55, {1, 28, ToolComboWidths[0], ToolComboHeight}}}) {
    const TToolBarLayout layout = LayOutToolBar(Slots, Digits, c.Width);
    EXPECT_EQ(layout.PanelHeight, c.PanelHeight) << c.Width;
    EXPECT_EQ(layout.Combos[0], c.FirstCombo) << c.Width;
    EXPECT_EQ(layout.Combos[1].X, c.FirstCombo.X + ToolComboWidths[0] - 1) << c.Width;
    EXPECT_EQ(layout.Combos[2].X, layout.Combos[1].X + ToolComboWidths[1] - 1) << c.Width;
    EXPECT_EQ(layout.Combos[2].Y, c.FirstCombo.Y) << c.Width;
  }
}

}  // namespace
}  // namespace tavlin
