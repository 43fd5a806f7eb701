// TMatrixObj: construction, the stored record, resizing, content and
// styles.
#include "math/matrix_obj.h"

#include <string>
#include <typeinfo>
#include <utility>

#include "math/matrix_only_obj.h"
#include "persist/errors.h"
#include "persist/object_stream.h"
#include "persist/stream_list.h"

namespace tavlin {

// CloneMe promises just a display object, so the copy is cast back. A failed cast raises here and
// keeps a nil element from reaching the grid.
std::unique_ptr<TMathObj> TMatrixObj::CloneElement(const TMathObj& element) {
  std::unique_ptr<TMathObj> copy = OwnedCast<TMathObj>(element.CloneMe());
  if (!copy) throw Exception("TMatrixObj.CloneElement - The copy of an element is no math object");
  return copy;
}

TMatrixObj::TMatrixObj(int rows, TStyleObj* style, const TMathObj& templ, int columns) : TMathDispObj(style) {
  // Checked before the product is used for reserving and counting; SetElements checks again, but
  // only after the copies are made.
  CheckSize(rows, columns);
  const TMakeElement make = CopiesOf(templ);
  std::vector<std::unique_ptr<TObject>> elements;
  elements.reserve(rows * columns);
  for (int i = 0; i < rows * columns; ++i) elements.push_back(make());
  SetElements(rows, columns, std::move(elements));
}

TMatrixObj::TMatrixObj(int rows, int columns, TStyleObj* style, std::vector<std::unique_ptr<TMathObj>> elements)
    : TMathDispObj(style) {
  std::vector<std::unique_ptr<TObject>> items;
  items.reserve(elements.size());
  for (std::unique_ptr<TMathObj>& element : elements) {
    // The elements may come from another owner, so the old parent link is cut. A missing element
    // is passed on as it is, and SetElements raises for it.
    if (element) element->Parent = nullptr;
    items.push_back(std::move(element));
  }
  SetElements(rows, columns, std::move(items));
  TakeElementScale();
}

// The grid base cannot be copied, so it starts empty and CopyGrid fills it. Unlike the copies from
// CopiesOf, these elements are neither deselected nor rescaled here.
TMatrixObj::TMatrixObj(const TMatrixObj& source)
    : TMathDispObj(source), TMatrixPart(), TMatrixGrid(), ElementScale(source.ElementScale) {
  CopyGrid(source, [](const TObject& element) -> std::unique_ptr<TObject> {
    return CloneElement(static_cast<const TMathObj&>(element));
  });
}

std::unique_ptr<TDisplayObj> TMatrixObj::CloneMe() const {
  return std::make_unique<TMatrixObj>(*this);
}

// The maker holds templ by reference and the scale by value: templ must stay alive until the last
// element is made, so it must not be an element that a shrinking Resize deletes first. Each copy
// is detached, deselected and brought to the scale of this matrix.
TMatrixGrid::TMakeElement TMatrixObj::CopiesOf(const TMathObj& templ) const {
  return [&templ, scale = ElementScale]() -> std::unique_ptr<TObject> {
    std::unique_ptr<TMathObj> copy = CloneElement(templ);
    copy->Parent = nullptr;
    copy->Deselect();
    copy->SetScale(scale);
    return copy;
  };
}

// The first element speaks for the whole grid and the others are not compared with it; an empty
// grid counts as 1.0.
void TMatrixObj::TakeElementScale() {
  ElementScale = Elements->GetCount() > 0 ? Elements->At<TMathObj>(0)->RequestedScale() : 1.0;
}

// The pointers are borrowed and valid only while the elements stay in the grid. They are not const
// even from a const matrix. The casts rely on every element being a math object, which the
// constructors, CopiesOf and the check in Load see to.
std::vector<TMathObj*> TMatrixObj::ElementList() const {
  std::vector<TMathObj*> elements;
  elements.reserve(Elements->GetCount());
  for (TObject* element : *Elements) elements.push_back(static_cast<TMathObj*>(element));
  return elements;
}

// ---- The record

void TMatrixObj::Load(TObjectStream& stream) {
  // The reads must follow the order in which Store writes.
  TMathDispObj::Load(stream);
  const int16_t rows = stream.ReadInt16();
  const int16_t columns = stream.ReadInt16();
  // Older records have no gaps, and reading them anyway would eat into the collection that
  // follows.
  if (stream.Version > LastVersionWithoutGaps) {
    ColumnGap = stream.ReadInt16();
    RowGap = stream.ReadInt16();
  } else {
    ColumnGap = NewColumnGap;
    RowGap = NewRowGap;
  }
  std::unique_ptr<TCollection> elements = stream.Get<TCollection>();
  // Checked before the elements are adopted, because later code casts them to TMathObj without a
  // test.
  if (elements) elements->RequireItemsOf<TMathObj>(false);
  AdoptLoaded(rows, columns, std::move(elements), "TMatrixObj");
  // The scale is not part of the fields stored here, so it is recovered from the first element
  // once the grid is in place.
  TakeElementScale();
  CheckInvariants();
}

void TMatrixObj::Store(TObjectStream& stream) const {
  TMathDispObj::Store(stream);
  stream.WriteInt16(Rows);
  stream.WriteInt16(Columns);
  stream.WriteInt16(ColumnGap);
  stream.WriteInt16(RowGap);
  stream.Put(Elements.get());
}

// ---- Size

void TMatrixObj::Resize(int rows, int columns, const TMathObj& templ) {
  // The layout is dropped only when the grid really changed; a request for the present size keeps
  // it.
  if (ResizeGrid(rows, columns, CopiesOf(templ))) LayoutValid = 0;
}

void TMatrixObj::InsertRow(int r, const TMathObj& templ) {
  if (InsertGridRow(r, CopiesOf(templ))) LayoutValid = 0;
}

void TMatrixObj::InsertColumn(int c, const TMathObj& templ) {
  if (InsertGridColumn(c, CopiesOf(templ))) LayoutValid = 0;
}

void TMatrixObj::DeleteRow(int r) {
  if (DeleteGridRow(r)) LayoutValid = 0;
}

void TMatrixObj::DeleteColumn(int c) {
  if (DeleteGridColumn(c)) LayoutValid = 0;
}

void TMatrixObj::TakeFrom(std::unique_ptr<TMathDispObj> other) {
  if (!other) return;
  auto* matrix = dynamic_cast<TMatrixObj*>(other.get());
  if (!matrix) {
    // Applied to a reference to a polymorphic object, typeid gives the actual class, so the
    // message names what was passed in.
    const TMathDispObj& given = *other;
    Diagnostic("TMatrixObj.TakeFrom - A " + StreamList().NameOf(typeid(given)) + " is no matrix display");
    return;
  }
  // The dimensions and the collection are exchanged together, which leaves the other matrix a
  // valid 0 x 0 grid until it is destroyed on return.
  Rows = std::exchange(matrix->Rows, 0);
  Columns = std::exchange(matrix->Columns, 0);
  ColumnGap = matrix->ColumnGap;
  RowGap = matrix->RowGap;
  Elements = std::exchange(matrix->Elements, std::make_unique<TCollection>());
  // The elements arrive with the parent and scale of their old matrix; this matrix keeps its own
  // scale and imposes it on them.
  for (TMathObj* element : ElementList()) {
    element->Parent = nullptr;
    element->SetScale(ElementScale);
  }
  LayoutValid = 0;
  CheckInvariants();
}

// ---- Content

void TMatrixObj::ForEachElement(const std::function<void(TMathObj&)>& visit) {
  for (TMathObj* element : ElementList()) visit(*element);
}

// Equal dimensions make the flat positions correspond and the counts agree, so one index serves
// both grids. Gaps and scale do not count.
bool TMatrixObj::IsEqual(const TMatrixObj& other) const {
  if (Rows != other.Rows || Columns != other.Columns) return false;
  for (int i = 0; i < Elements->GetCount(); ++i)
    if (!Elements->At<TMathObj>(i)->IsEqualExpr(*other.Elements->At<TMathObj>(i))) return false;
  return true;
}

bool TMatrixObj::IsEqual(const TMatrixPart& other) const {
  auto* that = dynamic_cast<const TMatrixObj*>(&other);
  return that && IsEqual(*that);
}

bool TMatrixObj::SameNotation(const TMathDispObj& other) const {
  auto* that = dynamic_cast<const TMatrixObj*>(&other);
  if (!that || Rows != that->Rows || Columns != that->Columns) return false;
  for (int i = 0; i < Elements->GetCount(); ++i)
    if (!Elements->At<TMathObj>(i)->SameNotation(*that->Elements->At<TMathObj>(i))) return false;
  return true;
}

TOwnedMatrix TMatrixObj::MakeMatrix() const {
  return TOwnedMatrix(TMatrixOnlyObj::FromMatrix(*this));
}

// Elements are asked row by row, and the first one that reports an owner ends the search.
TMathDispObj* TMatrixObj::FindOwnerOf(const TMathDispObj* part) {
  for (TMathObj* element : ElementList())
    if (TMathDispObj* owner = element->FindOwnerOf(part)) return owner;
  return nullptr;
}

// ---- Styles and fonts

void TMatrixObj::RebindStyle(TStyleList& sheet) {
  TMathDispObj::RebindStyle(sheet);
  for (TMathObj* element : ElementList()) element->RebindStyle(sheet);
}

void TMatrixObj::StyleChanged(TStyleObj* style) {
  TMathDispObj::StyleChanged(style);
  for (TMathObj* element : ElementList()) element->StyleChanged(style);
}

bool TMatrixObj::ReplaceStyle(TStyleObj* oldStyle, TStyleObj* newStyle) {
  bool replaced = TMathDispObj::ReplaceStyle(oldStyle, newStyle);
  // The call stands before the "or" on purpose: the other way round, the first success would
  // short-circuit and leave later elements with the old style.
  for (TMathObj* element : ElementList()) replaced = element->ReplaceStyle(oldStyle, newStyle) || replaced;
  return replaced;
}

bool TMatrixObj::UsesStyle(const TStyleObj* style) const {
  if (TMathDispObj::UsesStyle(style)) return true;
  for (TMathObj* element : ElementList())
    if (element->UsesStyle(style)) return true;
  return false;
}

// Elements with something selected contribute what FindInState returns; when none has, every
// element is a target. Reading and setting font flags both go through this list, so they act on
// the same parts.
std::vector<TMathObj*> TMatrixObj::FormatTargets() const {
  std::vector<TMathObj*> selected;
  for (TMathObj* element : ElementList())
    if (TMathObj* target = element->FindInState(TDisplayState::Selected)) selected.push_back(target);
  return selected.empty() ? ElementList() : selected;
}

bool TMatrixObj::GetFontFlags(bool& bold, bool& italic, bool& strike, bool& underline) const {
  // Starts at true because the flags are and-ed over the targets: one bold italic and one bold
  // target give bold only.
  bold = italic = strike = underline = true;
  bool contributed = false;
  for (TMathObj* target : FormatTargets()) {
    bool b, i, s, u;
    // A target without flags to report is skipped, so it cannot turn a flag off for the others.
    if (!target->GetFontFlags(b, i, s, u)) continue;
    bold = bold && b;
    italic = italic && i;
    strike = strike && s;
    underline = underline && u;
    contributed = true;
  }
  // Without this, a matrix where no target reported would show the starting value of true for all
  // four.
  if (!contributed) bold = italic = strike = underline = false;
  return contributed;
}

void TMatrixObj::SetFontFlag(int kind, bool on) {
  for (TMathObj* target : FormatTargets()) target->SetFontFlag(kind, on);
  LayoutValid = 0;
}

void TMatrixObj::SetScale(double scale) {
  LayoutValid = 0;
  // Remembered as well as passed on, since CopiesOf and TakeFrom give this scale to elements that
  // join later.
  ElementScale = scale;
  for (TMathObj* element : ElementList()) element->SetScale(scale);
}

}  // namespace tavlin
