// TMatrixObj: the grid layout, painting, positions, selection and keys.
#include "math/matrix_obj.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "display/paint_info.h"
#include "math/matrix_hi_loc.h"
#include "persist/key_list.h"
#include "support/color_list.h"
#include "support/number_utils.h"
#include "support/units.h"

namespace tavlin {

namespace {

bool IsArrow(uint16_t key) {
  return key == vkLeft || key == vkUp || key == vkRight || key == vkDown;
}

}  // namespace

// ---- Layout and painting

bool TMatrixObj::IsLayoutValid() {
  // Row heights and column widths come from the elements, so a single element without a valid
  // layout makes the whole grid's layout invalid, whatever LayoutValid says.
  bool valid = LayoutValid != 0;
  for (TMathObj* element : ElementList())
    if (!element->IsLayoutValid()) valid = false;
  return valid;
}

// Works in two passes: the first sets the elements' vertical centres row by row, the second their
// horizontal centres column by column. Each pass keeps the coordinate that the other one sets.
int32_t TMatrixObj::Layout(TDC& dc) {
  const int16_t oldHeight = Height;
  const int32_t x = X, y = Y;
  const TAnchor anchor = Anchor;
  // The corner has to be read while the old size and anchor still stand. Example: a matrix
  // anchored by its centre at 100 grows from width 40 to 60. The grid is laid out from left 80,
  // which puts its centre at 110, and the closing SetPos moves everything by -10, back to 100.
  const int32_t left = GetX(TAnchor::TopLeft), top = GetY(TAnchor::TopLeft);
  auto scaled = [this](int32_t units) { return RoundToInt32(units * Scale); };
  const int32_t margin = scaled(PointsToLogical(MarginPoints));
  // Gaps are stored in twips; the cast keeps fractions of a point, so a gap of 30 gives 1.5 points
  // and not 1.
  const int32_t columnGap = scaled(PointsToLogical(double(ColumnGap) / TwipsPerPoint));
  const int32_t rowGap = scaled(PointsToLogical(double(RowGap) / TwipsPerPoint));

  for (TMathObj* element : ElementList()) element->Layout(dc);

  // The sum runs in 64 bits so that it does not overflow before ClampToExtent16 narrows it.
  // Example with top 0, margin 3, gap 5 and row heights 10 and 20: the rows are centred at 8 and
  // 28, rowTop ends at 43, and Height is 43 + (3 - 5) = 41, that is 3 + 10 + 5 + 20 + 3.
  int64_t rowTop = int64_t(top) + margin;
  for (int r = 1; r <= Rows; ++r) {
    int32_t height = 0;
    for (int c = 1; c <= Columns; ++c) height = std::max<int32_t>(height, At(r, c)->Height);
    for (int c = 1; c <= Columns; ++c) {
      TMathObj* element = At(r, c);
      element->SetPos(element->GetX(TAnchor::Centre), static_cast<int32_t>(rowTop + height / 2), TAnchor::Centre);
    }
    rowTop += rowGap + height;
  }
  int64_t columnLeft = int64_t(left) + margin;
  for (int c = 1; c <= Columns; ++c) {
    int32_t width = 0;
    for (int r = 1; r <= Rows; ++r) width = std::max<int32_t>(width, At(r, c)->Width);
    for (int r = 1; r <= Rows; ++r) {
      TMathObj* element = At(r, c);
      element->SetPos(static_cast<int32_t>(columnLeft + width / 2), element->GetY(TAnchor::Centre), TAnchor::Centre);
    }
    columnLeft += columnGap + width;
  }
  // The last gap of each direction gives way to the margin.
  Height = ClampToExtent16(rowTop + (margin - rowGap) - top);
  Width = ClampToExtent16(columnLeft + (margin - columnGap) - left);
  // The baseline runs through the middle, so that the anchors 9 and 10
  // name the point that placing by them puts there.
  BaselineOffset = static_cast<int16_t>(Height / 2);

  // The grid hangs from the old top-left corner; the box goes back to the
  // point its anchor names, taking the elements with it.
  X = left;
  Y = top;
  Anchor = TAnchor::TopLeft;
  SetPos(x, y, anchor);
  LayoutValid = 1;
  CheckInvariants();
  return Height - oldHeight;
}

void TMatrixObj::Paint(TDC& dc, TPaintInfo& info) {
  // The base painting, but filled only for the matrix's own state:
  // IsSelected answers for the elements here, and an element's selection
  // must not light up the whole grid.
  if (dc.State != TDC::StateRecording) Layout(dc);
  if (State == TDisplayState::Selected || State == TDisplayState::Marked)
    dc.FillLRect(GetBounds(), BrushList->SelectionBrush());
  for (TMathObj* element : ElementList()) element->Paint(dc, info);
}

void TMatrixObj::SetPos(int32_t x, int32_t y, TAnchor anchor) {
  // The shift is measured from the old position, so the base call that changes it comes last.
  // Elements are moved by their own anchor points and so keep their Anchor.
  const int32_t dx = x - GetX(anchor);
  const int32_t dy = y - GetY(anchor);
  if (dx != 0 || dy != 0) {
    for (TMathObj* element : ElementList())
      element->SetPos(element->GetX(element->Anchor) + dx, element->GetY(element->Anchor) + dy, element->Anchor);
  }
  TMathDispObj::SetPos(x, y, anchor);
}

bool TMatrixObj::HitTest(int32_t x, int32_t y, TMathDispObj*& found) {
  found = nullptr;
  if (!ContainsPoint(x, y)) return false;
  for (TMathObj* element : ElementList())
    if (element->HitTest(x, y, found)) return true;
  found = this;
  return true;
}

// ---- Selection

bool TMatrixObj::IsSelected() const {
  return State == TDisplayState::Selected || HasSelectedPart() ||
         std::any_of(Elements->begin(), Elements->end(),
                     [](const TObject* e) { return static_cast<const TMathObj*>(e)->HasState(TDisplayState::Marked); });
}

bool TMatrixObj::HasState(TDisplayState state) const {
  if (State == state) return true;
  return std::any_of(Elements->begin(), Elements->end(),
                     [state](const TObject* e) { return static_cast<const TMathObj*>(e)->HasState(state); });
}

bool TMatrixObj::HasSelectedPart() const {
  return State != TDisplayState::Selected && std::any_of(Elements->begin(), Elements->end(), [](const TObject* e) {
           return static_cast<const TMathObj*>(e)->HasState(TDisplayState::Selected);
         });
}

// The elements are deselected for on and off alike: a matrix selected as a whole must hold no
// inner selection, and Deselect relies on this to clear them.
void TMatrixObj::SetSelected(bool on) {
  TMathDispObj::SetSelected(on);
  for (TMathObj* element : ElementList()) element->Deselect();
  CheckInvariants();
}

void TMatrixObj::Deselect() {
  SetSelected(false);
}

// Marks only the elements and leaves the matrix's own State alone; HasState and IsSelected find
// the marks there.
void TMatrixObj::SetMarked(bool on) {
  for (TMathObj* element : ElementList()) element->SetMarked(on);
}

bool TMatrixObj::TrackSelection(TDC& dc, TLPoint p, TLPoint q, TSelKind mode) {
  for (TMathObj* element : ElementList()) {
    // Mode Equation reaches only an element that contains both ends of the band. With p in element
    // (1,1) and q in (1,2) neither does, so both are tracked with Equations instead; other modes
    // pass unchanged.
    const bool holdsBand = element->ContainsPoint(p.X, p.Y) && element->ContainsPoint(q.X, q.Y);
    element->TrackSelection(dc, p, q, mode == TSelKind::Equation && !holdsBand ? TSelKind::Equations : mode);
  }
  return HasSelectedPart();
}

void TMatrixObj::CollectInState(std::vector<TMathDispObj*>& list, TDisplayState state) {
  TMathDispObj::CollectInState(list, state);
  for (TMathObj* element : ElementList()) element->CollectInState(list, state);
}

// Asks the elements row by row for their inner locations. The callers take a null result as
// nothing to copy, move or highlight.
std::unique_ptr<TMatrixHiLoc> TMatrixObj::Locate(TDisplayState state) const {
  auto loc = std::make_unique<TMatrixHiLoc>(Rows, Columns);
  for (int r = 1; r <= Rows; ++r)
    for (int c = 1; c <= Columns; ++c)
      loc->Add(static_cast<int16_t>(r), static_cast<int16_t>(c), At(r, c)->FindHighlight(state));
  if (loc->Rectangle().IsEmpty()) return nullptr;
  return loc;
}

std::unique_ptr<THilightLoc> TMatrixObj::FindHighlight(TDisplayState state) {
  return Locate(state);
}

TMathDispObj* TMatrixObj::SelectAt(const THilightLoc* loc) {
  // A null location leaves the present selection as it is, because the return comes before
  // Deselect.
  if (!loc) return nullptr;
  Deselect();
  auto* matrixLoc = dynamic_cast<const TMatrixHiLoc*>(loc);
  if (!matrixLoc) {
    Select();
    return this;
  }
  const TMatrixRect rect = matrixLoc->Rectangle();
  for (int r = rect.Top; r <= rect.Bottom; ++r) {
    for (int c = rect.Left; c <= rect.Right; ++c) {
      TMathObj* element = At(r, c);
      if (!element) continue;  // a location made for a larger matrix
      if (const THilightLoc* inner = matrixLoc->InnerAt(r, c))
        element->SelectAt(inner);
      else
        element->Select();
    }
  }
  return this;
}

std::unique_ptr<TDisplayObj> TMatrixObj::CopySelection(TDisplayState state) const {
  const std::unique_ptr<TMatrixHiLoc> loc = Locate(state);
  if (!loc) return nullptr;
  const TMatrixRect rect = loc->Rectangle();
  // A single element hands out its own selection, not a 1 × 1 matrix. A larger rectangle copies
  // its elements whole, even those selected only in part: rows 1 to 2 and columns 2 to 3 give a 2
  // × 2 matrix.
  if (rect.RowCount() == 1 && rect.ColumnCount() == 1) return At(rect.Top, rect.Left)->CopySelection(state);
  std::vector<std::unique_ptr<TMathObj>> elements;
  for (int r = rect.Top; r <= rect.Bottom; ++r)
    for (int c = rect.Left; c <= rect.Right; ++c) elements.push_back(CloneElement(*At(r, c)));
  auto copy = std::make_unique<TMatrixObj>(rect.RowCount(), rect.ColumnCount(), Style, std::move(elements));
  copy->ColumnGap = ColumnGap;
  copy->RowGap = RowGap;
  copy->Deselect();
  return copy;
}

void TMatrixObj::ReplaceSelection(std::unique_ptr<TDisplayObj> obj) {
  // Ownership of obj cannot be shared, so each element receives its own clone; a null obj is
  // passed on as null.
  for (TMathObj* element : ElementList())
    if (element->HasState(TDisplayState::Selected)) element->ReplaceSelection(obj ? obj->CloneMe() : nullptr);
  LayoutValid = 0;
}

// ---- Keys

bool TMatrixObj::KeyCommand(uint8_t shift, uint16_t key) {
  if (shift == 0) {
    bool used = false;
    // The call stands before used in the condition, so success in one element does not keep the
    // key from the later ones.
    for (TMathObj* element : ElementList())
      if (TMathObj* target = element->FindInState(TDisplayState::Selected))
        used = element->KeyCommand(0, key, target) || used;
    if (used) LayoutValid = 0;
    return used;
  }
  if ((shift == ssCtrl || shift == ssShift) && IsArrow(key)) return MoveSelection(shift, key);
  return false;
}

bool TMatrixObj::MoveSelection(uint8_t shift, uint16_t key) {
  const std::unique_ptr<TMatrixHiLoc> loc = Locate(TDisplayState::Selected);
  if (!loc) return false;
  TMatrixRect rect = loc->Rectangle();
  if (shift == ssCtrl) {
    const int dr = key == vkUp ? -1 : key == vkDown ? 1 : 0;
    const int dc = key == vkLeft ? -1 : key == vkRight ? 1 : 0;
    // The whole rectangle has to fit after the move: with 3 rows, a selection of rows 2 to 3
    // cannot go down, since 3 + 1 is beyond Rows.
    if (rect.Top + dr < 1 || rect.Bottom + dr > Rows || rect.Left + dc < 1 || rect.Right + dc > Columns) return false;
    rect = {rect.Top + dr, rect.Left + dc, rect.Bottom + dr, rect.Right + dc};
  } else if (key == vkRight) {
    if (rect.Right >= Columns) return false;
    ++rect.Right;
  } else if (key == vkDown) {
    if (rect.Bottom >= Rows) return false;
    ++rect.Bottom;
  } else if (key == vkLeft) {
    // Left and Up pull the bottom-right corner back; the checks keep at least one column and one
    // row, so the rectangle does not become empty.
    if (rect.Right <= rect.Left) return false;
    --rect.Right;
  } else {
    if (rect.Bottom <= rect.Top) return false;
    --rect.Bottom;
  }
  loc->SetRectangle(rect);
  SelectAt(loc.get());
  return true;
}

}  // namespace tavlin
