/*
 * Places the buttons from left to right, then the combo boxes after them or on a second row.
 */
#include "shell/tool_bar_layout.h"

#include <cstddef>

namespace tavlin {

namespace {

constexpr int Left = 1;
constexpr int ButtonTop = 1;
constexpr int Overlap = 1;
constexpr int ComboGap = 2;
constexpr int ComboTop = 2;
constexpr int SecondRowTop = 28;

}  // namespace

TToolBarLayout LayOutToolBar(int slots, int digitsSlot, int clientWidth) {
  TToolBarLayout layout;
  int x = Left;
  for (int slot = 0; slot < slots; ++slot) {
    if (slot == digitsSlot) {
      // Half is 13, so the two cover rows 1 to 13 and 13 to 25, the span of a full button.
      const int half = (ToolButtonSize + Overlap) / 2;
      layout.Buttons.push_back({x, ButtonTop, ToolButtonSize, half});
      layout.LowerDigits = {x, ButtonTop + half - Overlap, ToolButtonSize, half};
    } else {
      layout.Buttons.push_back({x, ButtonTop, ToolButtonSize, ToolButtonSize});
    }
    x += ToolButtonSize - Overlap;
  }
  int combosWidth = 0;
  for (int width : ToolComboWidths) combosWidth += width;
  int y = ComboTop;
  // With 21 slots x is 505 and the widths add up to 318, so a client width of 823 keeps one row
  // and 822 takes two. The gap and the two overlaps between the boxes cancel out.
  if (clientWidth < x + combosWidth) {
    layout.PanelHeight = ToolPanelTwoRowHeight;
    x = Left;
    y = SecondRowTop;
  } else {
    x += ComboGap;
  }
  for (std::size_t i = 0; i < ToolComboWidths.size(); ++i) {
    layout.Combos[i] = {x, y, ToolComboWidths[i], ToolComboHeight};
    x += ToolComboWidths[i] - Overlap;
  }
  return layout;
}

}  // namespace tavlin
