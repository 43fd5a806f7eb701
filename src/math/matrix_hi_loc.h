// A selection inside a matrix display: a rectangle of elements and, for
// every element, the location of the selection inside it.
//
// The corners are 1-based addresses, 0 while unset. Whoever made the
// location, `Rectangle` always gives the corners in order (top above
// bottom, left before right), so a location never describes a negative
// size.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "display/paint_info.h"
#include "math/matrix_grid.h"

namespace tavlin {

// The selection inside one element.
class TMatElemHiLoc : public TObject {
public:
  TMatElemHiLoc(int16_t row, int16_t column, std::unique_ptr<THilightLoc> inner)
      : Row(row), Column(column), Inner(std::move(inner)) {}

  int16_t Row;
  int16_t Column;
  std::unique_ptr<THilightLoc> Inner;
};

class TMatrixHiLoc : public THilightLoc {
public:
  TMatrixHiLoc(int16_t rows, int16_t columns) : Rows(rows), Columns(columns) {}

  // Appends the location of element (row, column); an element with a
  // location widens the rectangle to take it in.
  void Add(int16_t row, int16_t column, std::unique_ptr<THilightLoc> inner);
  // The corners in order; empty while a corner is unset.
  TMatrixRect Rectangle() const;
  void SetRectangle(const TMatrixRect& rect);
  // The location inside element (row, column); none when it has none.
  const THilightLoc* InnerAt(int row, int column) const;

  int16_t Rows;
  int16_t Columns;
  int16_t TopRow = 0;
  int16_t LeftColumn = 0;
  int16_t BottomRow = 0;
  int16_t RightColumn = 0;
  std::vector<std::unique_ptr<TMatElemHiLoc>> Elements;
};

}  // namespace tavlin
