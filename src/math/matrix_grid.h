// The grid of elements that matrix displays and matrix values share: the
// size, the gaps, 1-based addressing, the size limit, inserting and
// deleting rows and columns, and the checks on a grid read from a file.
//
// What always holds: `Elements` holds exactly `Rows` × `Columns` elements,
// row by row and none nil; `Rows` and `Columns` are never negative; and
// the grid never holds more than MaxElements elements. Operations that
// would break this raise before they change anything.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "persist/collection.h"

namespace tavlin {

// A rectangle of addresses, 1-based and inclusive.
struct TMatrixRect {
  int Top = 0;
  int Left = 0;
  int Bottom = 0;
  int Right = 0;

  bool IsEmpty() const { return Top < 1 || Left < 1 || Bottom < Top || Right < Left; }
  int RowCount() const { return IsEmpty() ? 0 : Bottom - Top + 1; }
  int ColumnCount() const { return IsEmpty() ? 0 : Right - Left + 1; }
};

class TMatrixGrid {
public:
  // "Rows × Columns may not exceed 32767", but the elements live in one
  // collection, which holds fewer: a larger grid could be neither built
  // nor read back.
  static constexpr int MaxElements = MaxCollectionSize < 32767 ? MaxCollectionSize : 32767;
  // The gaps of a new matrix, in twips.
  static constexpr int16_t NewColumnGap = 200;
  static constexpr int16_t NewRowGap = 120;

  // 0-based position of element (r, c) in Elements; -1 outside the grid.
  int IndexOf(int r, int c) const;
  // "Matrix to big" for more elements than a grid holds; a negative size
  // is refused as well.
  static void CheckSize(int rows, int columns);
  // Debug builds: aborts when a rule above is broken (persist/invariant.h).
  // Every operation here that changes the grid ends with it.
  void CheckInvariants() const;

  int16_t Rows = 0;
  int16_t Columns = 0;
  int16_t ColumnGap = NewColumnGap;
  int16_t RowGap = NewRowGap;
  // Never none.
  std::unique_ptr<TCollection> Elements = std::make_unique<TCollection>();

protected:
  // Makes one new element for a growing grid.
  using TMakeElement = std::function<std::unique_ptr<TObject>()>;

  TMatrixGrid() = default;
  ~TMatrixGrid() = default;
  TMatrixGrid(const TMatrixGrid&) = delete;
  TMatrixGrid& operator=(const TMatrixGrid&) = delete;

  TObject* ElementAt(int r, int c) const;
  // Takes rows × columns elements, row by row, in place of the grid's.
  void SetElements(int rows, int columns, std::vector<std::unique_ptr<TObject>> elements);
  // Size, gaps and copies of the elements of source.
  void CopyGrid(const TMatrixGrid& source, const std::function<std::unique_ptr<TObject>(const TObject&)>& copy);

  // r (c) at most Rows + 1 (Columns + 1): a row (column) of new elements
  // goes before it. False when the position is outside.
  bool InsertGridRow(int r, const TMakeElement& make);
  bool InsertGridColumn(int c, const TMakeElement& make);
  // False when the position is outside or only one row (column) is left.
  bool DeleteGridRow(int r);
  bool DeleteGridColumn(int c);
  // Deletes last rows and columns down to the size asked (never below
  // one), then appends rows at the bottom and columns at the right.
  // Whether anything changed.
  bool ResizeGrid(int rows, int columns, const TMakeElement& make);

  // Installs a grid read from a file, raising ObjStrError (in the name of
  // reader) for a size that is negative, too large or does not match the
  // elements. A missing collection is an empty one.
  void AdoptLoaded(int rows, int columns, std::unique_ptr<TCollection> elements, std::string_view reader);
};

}  // namespace tavlin
