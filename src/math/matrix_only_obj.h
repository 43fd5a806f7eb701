// The display-free matrix: the elements of an expression node named
// "Matrix", on which engines and the evaluator compute.
//
// Its elements are node trees (TMathOnlyObj) in the grid of matrix_grid.h,
// owned by the matrix. The record is complete: a stored matrix is read back
// with its size and gaps (only `Selected`, as everywhere in node trees, is
// not stored), and a record whose size does not match its elements is a
// file error.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "display/member.h"
#include "math/math_only_obj.h"
#include "math/matrix_grid.h"
#include "math/part_kinds.h"

namespace tavlin {

class TMatrixObj;

class TMatrixOnlyObj : public TMember, public TNodeMatrix, public TMatrixGrid {
public:
  // The blank value that loading fills: 0 × 0.
  TMatrixOnlyObj() = default;
  // A value of the given elements, row by row ("Matrix to big" beyond the
  // limit).
  TMatrixOnlyObj(int rows, int columns, std::vector<TNodePtr> elements);
  TMatrixOnlyObj(const TMatrixOnlyObj&) = delete;
  TMatrixOnlyObj& operator=(const TMatrixOnlyObj&) = delete;

  // Size, gaps and Selected of the display, each element converted.
  static std::unique_ptr<TMatrixOnlyObj> FromMatrix(const TMatrixObj& display);
  static std::unique_ptr<TMatrixOnlyObj> CopyFrom(const TMatrixOnlyObj& value);

  // The member record ("Num"), the elements, then Rows, Columns,
  // ColumnGap and RowGap (16 bits each).
  void Load(TObjectStream& stream) override;
  void Store(TObjectStream& stream) const override;

  // 1-based; none outside the grid.
  TMathOnlyObj* At(int r, int c) const { return static_cast<TMathOnlyObj*>(ElementAt(r, c)); }
  // Removes rows and columns from the end, or appends new elements, each
  // the node of the running object list's "DefBox" notation (version 0).
  void Resize(int rows, int columns);
  // For at least 2 × 2 and a valid address, a copy without row r and
  // column c; otherwise none.
  std::unique_ptr<TMatrixOnlyObj> Minor(int r, int c) const;

  // ---- TNodeMatrix
  TOwnedMatrix CopyMatrix() const override;
  // The same size and every element IsEqual (Matches) the other's.
  bool IsEqual(const TNodeMatrix& other) const override;
  bool Matches(const TNodeMatrix& other) const override;
  void ClearSelection() override;
  void ForEachElement(const std::function<void(const TMathOnlyObj&)>& visit) const override;
  // A new display of the same size and gaps, each element converted back.
  std::unique_ptr<TMathDispObj> ToMatrixDisplay(bool keepVariables, TStyleObj* style) const override;

  // The display had a selected or marked element.
  uint8_t Selected = 0;

private:
  // Element by element; false for another kind or size.
  bool SameElements(const TNodeMatrix& other, bool (*same)(const TMathOnlyObj&, const TMathOnlyObj&)) const;
};

}  // namespace tavlin
