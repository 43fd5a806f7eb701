/*
 * Collects element locations in a list and widens the stored corners around those that have an
 * inner location. Add reads the corners back through Rectangle, so it extends an ordered rectangle
 * even if they were set crosswise.
 */
#include "math/matrix_hi_loc.h"

#include <algorithm>

namespace tavlin {

void TMatrixHiLoc::Add(int16_t row, int16_t column, std::unique_ptr<THilightLoc> inner) {
  if (inner) {
    TMatrixRect rect = Rectangle();
    if (rect.IsEmpty()) {
      // The first location makes a single cell: (2, 3), then (1, 4), gives rows 1 to 2 and columns
      // 3 to 4.
      rect = {row, column, row, column};
    } else {
      rect.Top = std::min<int>(rect.Top, row);
      rect.Left = std::min<int>(rect.Left, column);
      rect.Bottom = std::max<int>(rect.Bottom, row);
      rect.Right = std::max<int>(rect.Right, column);
    }
    SetRectangle(rect);
  }
  // An element without a location is listed too, but InnerAt answers none for it.
  Elements.push_back(std::make_unique<TMatElemHiLoc>(row, column, std::move(inner)));
}

TMatrixRect TMatrixHiLoc::Rectangle() const {
  if (TopRow < 1 || LeftColumn < 1 || BottomRow < 1 || RightColumn < 1) return {};
  return {std::min(TopRow, BottomRow), std::min(LeftColumn, RightColumn), std::max(TopRow, BottomRow),
          std::max(LeftColumn, RightColumn)};
}

void TMatrixHiLoc::SetRectangle(const TMatrixRect& rect) {
  TopRow = static_cast<int16_t>(rect.Top);
  LeftColumn = static_cast<int16_t>(rect.Left);
  BottomRow = static_cast<int16_t>(rect.Bottom);
  RightColumn = static_cast<int16_t>(rect.Right);
}

const THilightLoc* TMatrixHiLoc::InnerAt(int row, int column) const {
  for (const std::unique_ptr<TMatElemHiLoc>& element : Elements)
    if (element->Row == row && element->Column == column) return element->Inner.get();
  return nullptr;
}

}  // namespace tavlin
