// Where the tool bar's buttons and combo boxes go in the frame's tool panel.
//
// The buttons run from the left in one row, each overlapping the one before
// by a pixel; the digit buttons are two half-height buttons stacked in one
// slot. The three combo boxes follow on the same row when the frame is wide
// enough, else they start a second row and the panel grows.
#pragma once

#include <array>
#include <vector>

namespace tavlin {

inline constexpr int ToolPanelHeight = 29;
inline constexpr int ToolPanelTwoRowHeight = 55;
inline constexpr int ToolButtonSize = 25;
inline constexpr int ToolComboHeight = 22;
// The widths of the style, font and size combo boxes.
inline constexpr std::array<int, 3> ToolComboWidths = {120, 150, 48};

struct TToolRect {
  int X = 0;
  int Y = 0;
  int Width = 0;
  int Height = 0;

  bool operator==(const TToolRect&) const = default;
};

struct TToolBarLayout {
  int PanelHeight = ToolPanelHeight;
  // One rectangle per button slot in order; the digits slot has two, the
  // upper one in Buttons and the lower one in LowerDigits.
  std::vector<TToolRect> Buttons;
  TToolRect LowerDigits;
  std::array<TToolRect, 3> Combos;
};

// slots: the number of button slots; digitsSlot: the slot of the digit
// buttons; clientWidth: the frame's client width.
TToolBarLayout LayOutToolBar(int slots, int digitsSlot, int clientWidth);

}  // namespace tavlin
