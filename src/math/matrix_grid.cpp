/*
 * Keeps a flat, row-by-row collection and its two dimensions in step through building, copying,
 * resizing and loading. Positions from callers are 1-based and turn into offsets in the
 * collection. Changes test position and size first and make new elements before they touch the
 * grid, then move the elements, adjust the dimension and check the invariants. ResizeGrid is built
 * from the single row and column operations, so their limits shape what it can reach.
 */
#include "math/matrix_grid.h"

#include <algorithm>
#include <string>

#include "persist/errors.h"
#include "persist/invariant.h"

namespace tavlin {

namespace {

// The size a dimension ends at when a resize asks for wanted: shrinking
// stops at one, growing goes all the way.
int ResizedTo(int current, int wanted) {
  // From 5, a wish for 0 gives 1 and a wish for 8 gives 8; from 0, a wish for -2 stays 0. The
  // floor of one matters to ResizeGrid: the delete operations refuse the last row or column, so
  // its loops would never reach a target of 0.
  if (wanted >= current) return wanted;
  return current <= 1 ? current : std::max(wanted, 1);
}

}  // namespace

void TMatrixGrid::CheckInvariants() const {
  if constexpr (!InvariantsChecked) return;
  TAVLIN_INVARIANT(Rows >= 0 && Columns >= 0, "TMatrixGrid", "Rows and Columns are never negative");
  TAVLIN_INVARIANT(Rows * Columns <= MaxElements, "TMatrixGrid", "the grid never holds more than MaxElements elements");
  TAVLIN_INVARIANT(Elements && Elements->GetCount() == Rows * Columns, "TMatrixGrid",
                   "Elements holds exactly Rows x Columns elements");
  TAVLIN_INVARIANT(std::none_of(Elements->begin(), Elements->end(), [](const TObject* e) { return !e; }), "TMatrixGrid",
                   "no element is nil");
}

int TMatrixGrid::IndexOf(int r, int c) const {
  if (r < 1 || r > Rows || c < 1 || c > Columns) return -1;
  // In a grid of 3 columns, (2, 1) is at (2 - 1) * 3 + 1 - 1 = 3, just after the first row's 0 to
  // 2.
  return (r - 1) * Columns + c - 1;
}

void TMatrixGrid::CheckSize(int rows, int columns) {
  if (rows < 0 || columns < 0)
    throw Exception("TMatrixGrid.CheckSize - Negative size " + std::to_string(rows) + " x " + std::to_string(columns));
  // Widened before multiplying, since the product of two large ints could overflow and slip under
  // the limit.
  if (static_cast<int64_t>(rows) * columns > MaxElements) throw Exception("Matrix to big");
}

TObject* TMatrixGrid::ElementAt(int r, int c) const {
  const int index = IndexOf(r, c);
  return index < 0 ? nullptr : Elements->Get(index);
}

void TMatrixGrid::SetElements(int rows, int columns, std::vector<std::unique_ptr<TObject>> elements) {
  CheckSize(rows, columns);
  // CheckSize has bounded the product by now, so this int multiplication cannot overflow.
  if (static_cast<int>(elements.size()) != rows * columns ||
      std::any_of(elements.begin(), elements.end(), [](const auto& e) { return !e; }))
    throw Exception("TMatrixGrid.SetElements - " + std::to_string(elements.size()) + " elements for " +
                    std::to_string(rows) + " x " + std::to_string(columns));
  // Filled aside and swapped in at the end, so the old elements stay in place until the new
  // collection is complete.
  auto grid = std::make_unique<TCollection>();
  grid->SetCapacity(rows * columns);
  for (std::unique_ptr<TObject>& element : elements) grid->Add(std::move(element));
  Elements = std::move(grid);
  Rows = static_cast<int16_t>(rows);
  Columns = static_cast<int16_t>(columns);
  CheckInvariants();
}

void TMatrixGrid::CopyGrid(const TMatrixGrid& source,
                           const std::function<std::unique_ptr<TObject>(const TObject&)>& copy) {
  std::vector<std::unique_ptr<TObject>> elements;
  elements.reserve(source.Elements->GetCount());
  for (const TObject* element : *source.Elements) elements.push_back(copy(*element));
  SetElements(source.Rows, source.Columns, std::move(elements));
  ColumnGap = source.ColumnGap;
  RowGap = source.RowGap;
}

bool TMatrixGrid::InsertGridRow(int r, const TMakeElement& make) {
  if (r < 1 || r > Rows + 1) return false;
  CheckSize(Rows + 1, Columns);
  // Made before anything moves, so a failing copy leaves the grid whole.
  std::vector<std::unique_ptr<TObject>> row;
  for (int c = 0; c < Columns; ++c) row.push_back(make());
  // Inserting before row 2 of a 2 x 3 grid puts the new elements at 3, 4 and 5, and the old second
  // row moves to 6 to 8.
  const int first = (r - 1) * Columns;
  for (int c = 0; c < Columns; ++c) Elements->Insert(first + c, std::move(row[c]));
  ++Rows;
  CheckInvariants();
  return true;
}

bool TMatrixGrid::InsertGridColumn(int c, const TMakeElement& make) {
  if (c < 1 || c > Columns + 1) return false;
  CheckSize(Rows, Columns + 1);
  // With c = 2 in a 2 x 2 grid, the lower row's element goes in at 1 * 2 + 1 = 3 and then the
  // upper row's at 1, which gives two rows of three.
  std::vector<std::unique_ptr<TObject>> column;
  for (int r = 0; r < Rows; ++r) column.push_back(make());
  // Bottom up, so the positions of the rows above stay where they were.
  for (int r = Rows - 1; r >= 0; --r) Elements->Insert(r * Columns + c - 1, std::move(column[r]));
  ++Columns;
  CheckInvariants();
  return true;
}

bool TMatrixGrid::DeleteGridRow(int r) {
  if (Rows <= 1 || r < 1 || r > Rows) return false;
  const int first = (r - 1) * Columns;
  // Last to first, because each removal shifts down what follows it; the offsets still to be freed
  // keep their meaning.
  for (int c = Columns - 1; c >= 0; --c) Elements->AtFree(first + c);
  --Rows;
  CheckInvariants();
  return true;
}

bool TMatrixGrid::DeleteGridColumn(int c) {
  if (Columns <= 1 || c < 1 || c > Columns) return false;
  // Columns keeps its old value until the loop ends, as the offsets rely on it: column 2 of a 2 x
  // 3 grid frees 4, then 1.
  for (int r = Rows - 1; r >= 0; --r) Elements->AtFree(r * Columns + c - 1);
  --Columns;
  CheckInvariants();
  return true;
}

bool TMatrixGrid::ResizeGrid(int rows, int columns, const TMakeElement& make) {
  // Both targets are settled before any change, and shrinking comes before growing. Going from 10
  // x 1000 to 1000 x 10 by growing first would pass through a million elements, which the insert
  // operations refuse.
  const int finalRows = ResizedTo(Rows, rows);
  const int finalColumns = ResizedTo(Columns, columns);
  if (finalRows == Rows && finalColumns == Columns) return false;
  // The grid only grows towards the final size: checking it is enough.
  CheckSize(finalRows, finalColumns);
  while (Rows > finalRows) DeleteGridRow(Rows);
  while (Columns > finalColumns) DeleteGridColumn(Columns);
  while (Rows < finalRows) InsertGridRow(Rows + 1, make);
  while (Columns < finalColumns) InsertGridColumn(Columns + 1, make);
  return true;
}

void TMatrixGrid::AdoptLoaded(int rows, int columns, std::unique_ptr<TCollection> elements, std::string_view reader) {
  const std::string who(reader);
  // Tested here rather than through CheckSize, so that a bad record raises the stream's error type
  // with the reader's name.
  if (rows < 0 || columns < 0 || static_cast<int64_t>(rows) * columns > MaxElements)
    throw ObjStrError(who + ".Load - Bad matrix size " + std::to_string(rows) + " x " + std::to_string(columns));
  if (!elements) elements = std::make_unique<TCollection>();
  // A missing collection, replaced by an empty one above, therefore passes only when a dimension
  // is zero.
  if (elements->GetCount() != rows * columns)
    throw ObjStrError(who + ".Load - " + std::to_string(elements->GetCount()) + " elements for a " +
                      std::to_string(rows) + " x " + std::to_string(columns) + " matrix");
  Elements = std::move(elements);
  Rows = static_cast<int16_t>(rows);
  Columns = static_cast<int16_t>(columns);
  CheckInvariants();
}

}  // namespace tavlin
