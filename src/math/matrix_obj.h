// The matrix display: a grid of element objects (each a math object holding
// an expression) laid out in rows and columns with margins and gaps. It is
// a part of one "Matrix" object, whose other parts (brackets and the like)
// are that object's notation.
//
// What always holds, beside the grid's own rules (matrix_grid.h): the
// elements have no parent, the matrix places them itself on every layout;
// a selection inside the matrix lies in its elements, and the matrix's own
// state is selected only while it is selected as a whole (which deselects
// every element). The matrix's own `Scale` sizes its margins and
// gaps and keeps the value it was created or loaded with; its elements,
// new ones included, take the scale the holder asks for.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "display/math_disp_obj.h"
#include "math/math_obj.h"
#include "math/matrix_grid.h"
#include "math/part_kinds.h"

namespace tavlin {

class TMatrixHiLoc;

class TMatrixObj : public TMathDispObj, public TMatrixPart, public TMatrixGrid {
public:
  // The margin around the grid, in points.
  static constexpr double MarginPoints = 3;
  // Files up to this version store no gaps.
  static constexpr int16_t LastVersionWithoutGaps = 1065;

  // The blank matrix that loading fills.
  TMatrixObj() = default;
  // Create: rows × columns copies of templ ("Matrix to big" beyond the
  // limit).
  TMatrixObj(int rows, TStyleObj* style, const TMathObj& templ, int columns);
  // A matrix of the given elements, row by row.
  TMatrixObj(int rows, int columns, TStyleObj* style, std::vector<std::unique_ptr<TMathObj>> elements);
  // Deep copies of all elements.
  TMatrixObj(const TMatrixObj& source);
  TMatrixObj& operator=(const TMatrixObj&) = delete;

  void Load(TObjectStream& stream) override;
  void Store(TObjectStream& stream) const override;

  // 1-based; none outside the grid.
  TMathObj* At(int r, int c) const { return static_cast<TMathObj*>(ElementAt(r, c)); }
  // The same size and every element equal as an expression to the other's
  // element at the same address.
  bool IsEqual(const TMatrixObj& other) const;
  // Debug builds: aborts when a rule above or of the grid is broken
  // (persist/invariant.h). Loading, taking over and layout end with it.
  void CheckInvariants() const;

  // New elements are copies of templ; every change clears LayoutValid.
  void Resize(int rows, int columns, const TMathObj& templ);
  void InsertRow(int r, const TMathObj& templ);
  void InsertColumn(int c, const TMathObj& templ);
  // Nothing happens when only one row (column) is left.
  void DeleteRow(int r);
  void DeleteColumn(int c);

  // ---- TMatrixPart
  void ForEachElement(const std::function<void(TMathObj&)>& visit) override;
  bool KeyCommand(uint8_t shift, uint16_t key) override;
  bool IsEqual(const TMatrixPart& other) const override;
  TOwnedMatrix MakeMatrix() const override;
  // Takes the size, gaps and elements of other, which ends; anything but
  // a matrix display is ignored.
  void TakeFrom(std::unique_ptr<TMathDispObj> other) override;

  // ---- Display operations
  // Selected itself, or some element holds a selected or marked object.
  bool IsSelected() const override;
  void SetSelected(bool on) override;
  std::unique_ptr<TDisplayObj> CloneMe() const override;
  void SetPos(int32_t x, int32_t y, TAnchor anchor) override;
  bool TrackSelection(TDC& dc, TLPoint p, TLPoint q, TSelKind mode) override;
  bool HasState(TDisplayState state) const override;
  bool HasSelectedPart() const override;
  void Deselect() override;
  void SetMarked(bool on) override;
  std::unique_ptr<TDisplayObj> CopySelection(TDisplayState state) const override;
  // Every element holding a selected object gets a copy of obj there.
  void ReplaceSelection(std::unique_ptr<TDisplayObj> obj) override;
  bool IsLayoutValid() override;
  int32_t Layout(TDC& dc) override;
  void Paint(TDC& dc, TPaintInfo& info) override;
  void RebindStyle(TStyleList& sheet) override;
  void StyleChanged(TStyleObj* style) override;
  bool ReplaceStyle(TStyleObj* oldStyle, TStyleObj* newStyle) override;
  bool UsesStyle(const TStyleObj* style) const override;
  // Over the selected objects of the elements; over whole elements when
  // none holds a selection (the matrix is formatted as a whole).
  bool GetFontFlags(bool& bold, bool& italic, bool& strike, bool& underline) const override;
  void SetFontFlag(int kind, bool on) override;
  void SetScale(double scale) override;
  bool HitTest(int32_t x, int32_t y, TMathDispObj*& found) override;
  // A TMatrixHiLoc; none when no element holds an object in the state.
  std::unique_ptr<THilightLoc> FindHighlight(TDisplayState state) override;
  TMathDispObj* SelectAt(const THilightLoc* loc) override;
  void CollectInState(std::vector<TMathDispObj*>& list, TDisplayState state) override;
  bool SameNotation(const TMathDispObj& other) const override;
  TMathDispObj* FindOwnerOf(const TMathDispObj* part) override;

private:
  static std::unique_ptr<TMathObj> CloneElement(const TMathObj& element);
  // New elements are copies of templ at the scale the holder asks for.
  TMakeElement CopiesOf(const TMathObj& templ) const;
  // The scale the holder asks for, as the elements have it.
  void TakeElementScale();
  // The elements, each as a math object.
  std::vector<TMathObj*> ElementList() const;
  // The location of the objects in the state; none when there are none.
  std::unique_ptr<TMatrixHiLoc> Locate(TDisplayState state) const;
  // The objects whose fonts a format command reaches.
  std::vector<TMathObj*> FormatTargets() const;
  // Moves the selection rectangle (Ctrl) or its bottom-right corner
  // (Shift) by one element; false when it cannot move.
  bool MoveSelection(uint8_t shift, uint16_t key);

  // The scale the holder last asked the elements to take.
  double ElementScale = 1.0;
};

}  // namespace tavlin
