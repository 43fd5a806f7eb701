/*
 * Turns matrices into grids of display-free nodes and back, and copies, stores, resizes and
 * compares them in that form. FromMatrix converts each display element to a node and
 * ToMatrixDisplay goes the other way; both set the gaps afterwards, because the constructors take
 * only size and elements. A node belongs to one grid, so CopyFrom, Minor and Resize fill their
 * grids with copies and do not share nodes. Load reads the fields in the order in which Store
 * writes them, and the two must change together.
 */
#include "math/matrix_only_obj.h"

#include "display/math_name_list.h"
#include "math/math_obj.h"
#include "math/math_obj_list.h"
#include "math/matrix_obj.h"
#include "persist/errors.h"
#include "persist/object_stream.h"

namespace tavlin {

namespace {

// Moves ownership without copying: the node pointer is left empty, and the grid deletes the node
// through TObject from then on.
std::unique_ptr<TObject> AsElement(TNodePtr node) {
  return std::unique_ptr<TObject>(node.release());
}

}  // namespace

TMatrixOnlyObj::TMatrixOnlyObj(int rows, int columns, std::vector<TNodePtr> elements) {
  std::vector<std::unique_ptr<TObject>> items;
  items.reserve(elements.size());
  for (TNodePtr& element : elements) items.push_back(AsElement(std::move(element)));
  SetElements(rows, columns, std::move(items));
}

std::unique_ptr<TMatrixOnlyObj> TMatrixOnlyObj::FromMatrix(const TMatrixObj& display) {
  std::vector<TNodePtr> elements;
  elements.reserve(display.Elements->GetCount());
  for (const TObject* element : *display.Elements)
    elements.push_back(TMathOnlyObj::FromMathObj(*static_cast<const TMathObj*>(element)));
  auto value = std::make_unique<TMatrixOnlyObj>(display.Rows, display.Columns, std::move(elements));
  value->ColumnGap = display.ColumnGap;
  value->RowGap = display.RowGap;
  // HasState looks into the elements as well, so a selection deep inside one element is enough to
  // set the flag.
  value->Selected = display.HasState(TDisplayState::Selected) || display.HasState(TDisplayState::Marked) ? 1 : 0;
  return value;
}

std::unique_ptr<TMatrixOnlyObj> TMatrixOnlyObj::CopyFrom(const TMatrixOnlyObj& value) {
  auto copy = std::make_unique<TMatrixOnlyObj>();
  copy->CopyGrid(value, [](const TObject& element) {
    return AsElement(TMathOnlyObj::CopyFrom(static_cast<const TMathOnlyObj&>(element)));
  });
  copy->Selected = value.Selected;
  return copy;
}

void TMatrixOnlyObj::ForEachElement(const std::function<void(const TMathOnlyObj&)>& visit) const {
  for (const TObject* element : *Elements) visit(*static_cast<const TMathOnlyObj*>(element));
}

TOwnedMatrix TMatrixOnlyObj::CopyMatrix() const {
  return TOwnedMatrix(CopyFrom(*this));
}

// ---- The record

void TMatrixOnlyObj::Load(TObjectStream& stream) {
  TMember::Load(stream);
  std::unique_ptr<TCollection> elements = stream.Get<TCollection>();
  // At and the loops here cast elements to TMathOnlyObj without a check, so the item type has to
  // be settled before the grid adopts them.
  if (elements) elements->RequireItemsOf<TMathOnlyObj>(false);
  const int16_t rows = stream.ReadInt16();
  const int16_t columns = stream.ReadInt16();
  ColumnGap = stream.ReadInt16();
  RowGap = stream.ReadInt16();
  AdoptLoaded(rows, columns, std::move(elements), "TMatrixOnlyObj");
  // The flag is not in the record, so it is reset to keep a value from before loading from
  // surviving.
  Selected = 0;
}

void TMatrixOnlyObj::Store(TObjectStream& stream) const {
  TMember::Store(stream);
  stream.Put(Elements.get());
  stream.WriteInt16(Rows);
  stream.WriteInt16(Columns);
  stream.WriteInt16(ColumnGap);
  stream.WriteInt16(RowGap);
}

// ---- Size

void TMatrixOnlyObj::Resize(int rows, int columns) {
  // Made on the first request and then copied, so a resize that adds no elements does not need the
  // "DefBox" notation. Growing from 2 × 2 to 3 × 3 converts the notation once and copies it for
  // the 5 new elements.
  TNodePtr placeholder;
  ResizeGrid(rows, columns, [&placeholder]() {
    if (!placeholder) {
      const TMathVerObj* def = MathObjList->FindDefinition(NameList->DefBoxID, 0);
      if (!def) throw Exception("TMatrixOnlyObj.Resize - The object list has no \"DefBox\" notation");
      placeholder = TMathOnlyObj::FromMathObj(*def);
    }
    return AsElement(TMathOnlyObj::CopyFrom(*placeholder));
  });
}

std::unique_ptr<TMatrixOnlyObj> TMatrixOnlyObj::Minor(int r, int c) const {
  // IndexOf is negative for an address outside the grid. Example: the minor of a 3 × 3 matrix at
  // (2,2) holds (1,1), (1,3), (3,1) and (3,3), in that order.
  if (Rows < 2 || Columns < 2 || IndexOf(r, c) < 0) return nullptr;
  std::vector<TNodePtr> elements;
  elements.reserve((Rows - 1) * (Columns - 1));
  for (int row = 1; row <= Rows; ++row)
    for (int column = 1; column <= Columns; ++column)
      if (row != r && column != c) elements.push_back(TMathOnlyObj::CopyFrom(*At(row, column)));
  auto minor = std::make_unique<TMatrixOnlyObj>(Rows - 1, Columns - 1, std::move(elements));
  minor->ColumnGap = ColumnGap;
  minor->RowGap = RowGap;
  minor->Selected = Selected;
  return minor;
}

// ---- Comparison and selection

bool TMatrixOnlyObj::SameElements(const TNodeMatrix& other,
                                  bool (*same)(const TMathOnlyObj&, const TMathOnlyObj&)) const {
  auto* that = dynamic_cast<const TMatrixOnlyObj*>(&other);
  // Equal sizes are settled first, so that an index into this grid also fits the other one. Gaps
  // and Selected do not take part in the comparison.
  if (!that || Rows != that->Rows || Columns != that->Columns) return false;
  for (int i = 0; i < Elements->GetCount(); ++i)
    if (!same(*Elements->At<TMathOnlyObj>(i), *that->Elements->At<TMathOnlyObj>(i))) return false;
  return true;
}

bool TMatrixOnlyObj::IsEqual(const TNodeMatrix& other) const {
  return SameElements(other, [](const TMathOnlyObj& a, const TMathOnlyObj& b) { return a.IsEqual(b); });
}

bool TMatrixOnlyObj::Matches(const TNodeMatrix& other) const {
  return SameElements(other, [](const TMathOnlyObj& a, const TMathOnlyObj& b) { return a.Matches(&b); });
}

void TMatrixOnlyObj::ClearSelection() {
  Selected = 0;
  for (TObject* element : *Elements) static_cast<TMathOnlyObj*>(element)->ClearSelection();
}

// Selected is not carried over to the new display.
std::unique_ptr<TMathDispObj> TMatrixOnlyObj::ToMatrixDisplay(bool keepVariables, TStyleObj* style) const {
  std::vector<std::unique_ptr<TMathObj>> elements;
  elements.reserve(Elements->GetCount());
  for (const TObject* element : *Elements)
    elements.push_back(static_cast<const TMathOnlyObj*>(element)->ToMathObj(keepVariables));
  auto display = std::make_unique<TMatrixObj>(Rows, Columns, style, std::move(elements));
  display->ColumnGap = ColumnGap;
  display->RowGap = RowGap;
  return display;
}

}  // namespace tavlin
