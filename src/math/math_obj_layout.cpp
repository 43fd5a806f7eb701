// TMathObj: layout, painting, positions, selection and the editor's
// drawing.
#include "math/math_obj.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "display/format_cmd.h"
#include "display/paint_info.h"
#include "display/sym_obj.h"
#include "math/matrix_obj.h"
#include "support/color_list.h"
#include "support/message_box.h"
#include "support/scoped_value.h"

namespace tavlin {

namespace {

// Whether every part that part hangs from, up its chain of parents, is
// placed. The chain is as long as the parts at most (loading cuts cycles).
bool AncestorsPlaced(const TMathDispObj* part, int parts) {
  TDisplayObj* parent = part->Parent;
  // Running out of steps ends the walk with true, as reaching the top of the chain does. A parent
  // that is not a math part also ends it, since placement is followed through math parts alone.
  for (int steps = 0; parent && steps <= parts; ++steps) {
    auto* math = dynamic_cast<TMathDispObj*>(parent);
    if (!math) return true;
    if (!math->IsPlaced()) return false;
    parent = math->Parent;
  }
  return true;
}

const TPenSpec DashedCyan{TPenStyle::Dash, 0, ColorAqua};

}  // namespace

// While a shift is postponed, the part still reports its old place. A part baseline of 120 with
// PendingDY 30 gives 150. Without a baseline part the base class answers.
int32_t TMathObj::GetBaseline() const {
  // The baseline part moves with the others: where it will stand.
  return BaselinePart ? BaselinePart->GetBaseline() + PendingDY : TMathDispObj::GetBaseline();
}

bool TMathObj::IsLayoutValid() {
  bool valid = LayoutValid != 0;
  for (int i = 0; i < PartCount(); ++i)
    if (!Part(i)->IsLayoutValid()) valid = false;
  return valid;
}

bool TMathObj::IsPlaced() {
  // The parts answer for their own layouts: asking IsLayoutValid here as
  // well would walk every subtree once per level.
  if (!Placed || !LayoutValid) return false;
  for (int i = 0; i < PartCount(); ++i)
    if (!Part(i)->IsPlaced()) return false;
  return true;
}

// Goes through Parts directly, rule marker included, and does not touch the pending shift. CatchUp
// relies on this to deliver that shift.
void TMathObj::MoveParts(int32_t dx, int32_t dy) {
  if ((dx == 0 && dy == 0) || !Parts) return;
  for (TObject* item : *Parts) static_cast<TMathDispObj*>(item)->MoveBy(dx, dy);
}

// Delivers the shift that SetPos has saved up. Setting Moves to Unknown makes the next SetPos
// examine the parts afresh, as they may change after this call.
void TMathObj::CatchUp() const {
  Moves = TMoves::Unknown;
  if (PendingDX == 0 && PendingDY == 0) return;
  // The pending shift is zeroed before the parts move, so coming back here during the move cannot
  // apply it twice.
  const int32_t dx = std::exchange(PendingDX, 0), dy = std::exchange(PendingDY, 0);
  const_cast<TMathObj*>(this)->MoveParts(dx, dy);
}

// Tells whether several shifts may be handed to the parts as one sum with the same outcome. The
// whole tree of math objects below must agree; a single part that objects makes every shift go out
// at once.
bool TMathObj::MovesAddUp() const {
  if (!Parts) return true;
  for (TObject* item : *Parts) {
    const auto* part = static_cast<const TMathDispObj*>(item);
    // A rule label is watched from outside (its set's display, the label
    // position control): it moves at once.
    if (IsRuleMarker(part)) return false;
    // A part whose anchor point differs from its recorded X and Y would be changed by the first
    // move in more than its place, so its moves cannot be summed.
    if (part->GetX(part->Anchor) != part->X || part->GetY(part->Anchor) != part->Y) return false;
    if (const auto* math = dynamic_cast<const TMathObj*>(part)) {
      if (!math->MovesAddUp()) return false;
    } else if (dynamic_cast<const TMatrixObj*>(part)) {
      return false;
    }
  }
  return true;
}

void TMathObj::SetPos(int32_t x, int32_t y, TAnchor anchor) {
  // At its own anchor of the top, middle or bottom row the object stands
  // at (X, Y) itself: a move there (a shift down the document) needs no
  // edge or baseline measured.
  const bool own = anchor == Anchor && anchor <= TAnchor::BottomRight;
  // The shift is measured before the base class overwrites X, Y and Anchor below; afterwards it
  // could no longer be found.
  const int32_t dx = x - (own ? X : GetX(anchor)), dy = y - (own ? Y : GetY(anchor));
  if ((dx != 0 || dy != 0) && Parts) {
    // The answer is kept until CatchUp resets it, so a series of moves walks the tree once. Shifts
    // of 30 and then 20 leave PendingDX at 50, and the parts move once.
    if (Moves == TMoves::Unknown) Moves = MovesAddUp() ? TMoves::AddUp : TMoves::OneByOne;
    if (Moves == TMoves::AddUp) {
      PendingDX += dx;
      PendingDY += dy;
    } else {
      MoveParts(dx, dy);
    }
  }
  TMathDispObj::SetPos(x, y, anchor);
  PositionPending = 0;
}

// As SetPos at the moved anchor point, which SetPos would measure again
// (through the baseline parts, for a baseline anchor) to find (dx, dy).
void TMathObj::MoveBy(int32_t dx, int32_t dy) {
  // The goal is read before the parts move. A baseline anchor is measured through the baseline
  // part, so reading it afterwards would count dy twice.
  const int32_t x = GetX(Anchor) + dx, y = GetY(Anchor) + dy;
  MoveParts(dx, dy);
  TMathDispObj::SetPos(x, y, Anchor);
  PositionPending = 0;
}

// Returns the change in height: growing from 20 to 35 gives 15, shrinking gives a negative number,
// and an object already placed gives 0 without any measuring.
int32_t TMathObj::Layout(TDC& dc) {
  if (IsPlaced()) return 0;
  const int16_t oldHeight = Height;
  // The position asked for is saved here because X, Y and Anchor are overwritten while the bounds
  // of the parts are worked out.
  const int32_t x = X, y = Y;
  const TAnchor anchor = Anchor;

  if (IsPlain()) {
    TLSize size;
    // Measured at scale 1.0, so the size is independent of zoom; Paint makes the same font at
    // dc.Zoom.
    dc.SetFont(MakeFont(1.0), ColorList->TextColor);
    dc.GetTextExtentL(Name.c_str(), static_cast<int32_t>(Name.size()), size);
    dc.ClearFont();
    Width = static_cast<int16_t>(std::clamp<int32_t>(size.Width, 0, INT16_MAX));
    Height = static_cast<int16_t>(std::clamp<int32_t>(size.Height, 0, INT16_MAX));
    // The baseline of a plain name lies at half its height, rounded down: a height of 21 gives 10.
    BaselineOffset = static_cast<int16_t>(Height / 2);
  } else {
    const int count = PartCount();
    // Parts hang from one another, so all are laid out before any is placed. The next loop then
    // unsets Placed on those with an unplaced part further up their chain, since their old
    // positions depend on it.
    for (int i = 0; i < count; ++i) Part(i)->Layout(dc);
    for (int i = 0; i < count; ++i)
      if (!AncestorsPlaced(Part(i), count)) Part(i)->Placed = 0;
    int32_t left = INT32_MAX, top = INT32_MAX, right = INT32_MIN, bottom = INT32_MIN;
    for (int i = 0; i < count; ++i) {
      TMathDispObj* part = Part(i);
      // The rule label does not count towards the bounds, so attaching one leaves the object's
      // size alone.
      if (IsRuleMarker(part)) continue;
      part->Place();
      // Both corners are compared on each side, so the bounds hold even for a part whose TopLeft
      // lies right of or below its BottomRight.
      left = std::min(left, std::min(part->GetX(TAnchor::TopLeft), part->GetX(TAnchor::BottomRight)));
      right = std::max(right, std::max(part->GetX(TAnchor::TopLeft), part->GetX(TAnchor::BottomRight)));
      top = std::min(top, std::min(part->GetY(TAnchor::TopLeft), part->GetY(TAnchor::BottomRight)));
      bottom = std::max(bottom, std::max(part->GetY(TAnchor::TopLeft), part->GetY(TAnchor::BottomRight)));
    }
    // The subtraction is done in 64 bits because with no part counted the limits are still
    // INT32_MIN and INT32_MAX, whose difference overflows 32 bits. The negative result is clamped
    // to 0.
    Width = static_cast<int16_t>(std::clamp<int64_t>(int64_t(right) - left, 0, INT16_MAX));
    Height = static_cast<int16_t>(std::clamp<int64_t>(int64_t(bottom) - top, 0, INT16_MAX));
    // The object first takes the place where its parts happen to stand, so that SetPos below finds
    // the distance to the requested place and shifts the parts by it. With left 40 and a requested
    // left edge of 100, they move by 60.
    X = left;
    Y = top;
    Anchor = TAnchor::TopLeft;
    // Computed while the baseline and top are both still in the coordinates of the parts, before
    // SetPos shifts them.
    BaselineOffset = static_cast<int16_t>(std::clamp<int64_t>(int64_t(GetBaseline()) - top, INT16_MIN, INT16_MAX));
    SetPos(x, y, anchor);
  }
  LayoutValid = 1;
  if (TMathDispObj* marker = FindRuleMarker())
    marker->SetPos(marker->GetX(TAnchor::MiddleLeft), GetY(TAnchor::Centre), TAnchor::MiddleLeft);
  // Applies to a plain object whose position was still pending; in the other branch SetPos has
  // already cleared the flag.
  if (PositionPending) SetPos(x, y, anchor);
  // Without a parent nothing places the object but its layout.
  if (!Parent) Placed = 1;
  CheckInvariants();
  return Height - oldHeight;
}

void TMathObj::Paint(TDC& dc, TPaintInfo& info) {
  TScopedValue restore(info.Options);  // the options are the caller's again when the painter returns
  // Highlighting takes precedence over the variable colour. The options pass on to the parts, so a
  // selected object highlights its contents, whereas an unmarked part inside a variable drops the
  // replacement colour again.
  if (IsSelected() || IsMarked())
    info.Options |= poHighlightText;
  else if (IsVariable)
    info.Options |= poReplaceColor;
  else
    info.Options &= ~poReplaceColor;

  TMathDispObj::Paint(dc, info);
  // The text and parts below are drawn at stored positions, so these must be settled first.
  if (!IsPlaced()) Place();
  if (IsPlain()) {
    dc.SetFont(MakeFont(dc.Zoom), info.TextColor());
    dc.TextOutL(GetX(TAnchor::TopLeft), GetY(TAnchor::TopLeft), static_cast<int32_t>(Name.size()), Name.c_str());
    dc.ClearFont();
  }
  for (int i = 0; i < PartCount(); ++i) Part(i)->Paint(dc, info);
}

// The label lies outside the bounds that Layout computes, so it is tested by itself; otherwise a
// repaint that touches the label alone would skip it.
bool TMathObj::IntersectsRect(const TLRect& r) {
  if (TMathDispObj::IntersectsRect(r)) return true;
  TMathDispObj* marker = FindRuleMarker();
  return marker && marker->IntersectsRect(r);
}

void TMathObj::Invalidate(TDC& dc, int32_t margin) {
  TMathDispObj::Invalidate(dc, margin);
  if (TMathDispObj* marker = FindRuleMarker()) marker->Invalidate(dc, margin);
}

// The first part in order that reports a hit wins, and the object answers for itself when none
// does. A miss leaves found null.
bool TMathObj::HitTest(int32_t x, int32_t y, TMathDispObj*& found) {
  found = nullptr;
  if (!ContainsPoint(x, y)) return false;
  for (int i = 0; i < PartCount(); ++i)
    if (Part(i)->HitTest(x, y, found)) return true;
  found = this;
  return true;
}

// ---- Selection

void TMathObj::SetSelected(bool on) {
  TMathDispObj::SetSelected(on);
  // The parts are deselected whether on is true or false, so a selected object has no selected
  // part inside it.
  for (int i = 0; i < PartCount(); ++i) Part(i)->Deselect();
  CheckInvariants();
}

void TMathObj::SetMarked(bool on) {
  TMathDispObj::SetMarked(on);
  // Unlike selection, a mark is passed down, so the parts carry the same value as the object.
  for (int i = 0; i < PartCount(); ++i) Part(i)->SetMarked(on);
}

// For a highlight inside a matrix this returns the object that holds the matrix, whose own State
// differs. Callers compare State with what they asked for to tell the two cases apart.
TMathObj* TMathObj::FindInState(TDisplayState state) {
  if (State == state) return this;
  for (int i = 0; i < PartCount(); ++i) {
    TMathDispObj* part = Part(i);
    if (auto* slot = dynamic_cast<TMathObj*>(part)) {
      if (TMathObj* found = slot->FindInState(state)) return found;
    } else if (dynamic_cast<TMatrixPart*>(part) && part->FindHighlight(state)) {
      return this;
    }
  }
  return nullptr;
}

bool TMathObj::HasState(TDisplayState state) const {
  return State == state || const_cast<TMathObj*>(this)->FindInState(state);
}

bool TMathObj::HasSelectedPart() const {
  return State != TDisplayState::Selected && const_cast<TMathObj*>(this)->FindInState(TDisplayState::Selected);
}

bool TMathObj::TrackSelection(TDC& dc, TLPoint p, TLPoint q, TSelKind mode) {
  if (mode == TSelKind::Text) {
    Deselect();
    Invalidate(dc, TRepaintMargin::Object);
    return false;
  }
  // With an end of the drag outside this object, no part can contain both points, so the base
  // class decides.
  if (!ContainsPoint(p.X, p.Y) || !ContainsPoint(q.X, q.Y)) return TMathDispObj::TrackSelection(dc, p, q, mode);

  const TDisplayState before = State;
  bool taken = false;
  bool lastReport = false;
  for (int i = 0; i < PartCount(); ++i) {
    TMathDispObj* part = Part(i);
    // The first part that holds both points and accepts the selection gets it; selections left in
    // other parts are cleared. A drag from one part into another finds no common part, so this
    // object itself becomes selected below.
    if (!taken && part->ContainsPoint(p.X, p.Y) && part->ContainsPoint(q.X, q.Y)) {
      // Goes to the base class, because this class's SetSelected would also deselect the parts.
      if (IsSelected()) TMathDispObj::SetSelected(false);
      lastReport = part->TrackSelection(dc, p, q, mode);
      taken = lastReport;
    } else if (part->HasState(TDisplayState::Selected)) {
      part->Deselect();
      part->Invalidate(dc, TRepaintMargin::Object);
    }
  }
  if (!taken) TMathDispObj::SetSelected(true);
  if (State != before) Invalidate(dc, TRepaintMargin::Object);
  return IsSelected() || lastReport;
}

// Builds a path of part indices, innermost last. A highlight on part 0 of part 2 gives index 2,
// then index 0, then an empty location that means the object reached.
std::unique_ptr<THilightLoc> TMathObj::FindHighlight(TDisplayState state) {
  if (State == state) return std::make_unique<THilightLoc>();
  for (int i = 0; i < PartCount(); ++i)
    if (std::unique_ptr<THilightLoc> inner = Part(i)->FindHighlight(state))
      return std::make_unique<THilightLoc>(i, std::move(inner));
  return nullptr;
}

TMathDispObj* TMathObj::SelectAt(const THilightLoc* loc) {
  if (!loc) return nullptr;
  // An index outside the parts ends the path, so the object reached is the one selected. This is
  // how the empty location from FindHighlight is read back.
  if (loc->Index < 0 || loc->Index >= PartCount()) {
    Select();
    return this;
  }
  TMathDispObj* part = Part(loc->Index);
  TMathDispObj* selected = part->SelectAt(loc->Inner.get());
  // Selecting inside a matrix reports the holder, in line with FindInState.
  return dynamic_cast<TMatrixPart*>(part) ? this : selected;
}

void TMathObj::CollectInState(std::vector<TMathDispObj*>& list, TDisplayState state) {
  TMathDispObj::CollectInState(list, state);
  for (int i = 0; i < PartCount(); ++i) Part(i)->CollectInState(list, state);
}

std::unique_ptr<TDisplayObj> TMathObj::CopySelection(TDisplayState state) const {
  if (State == state) {
    std::unique_ptr<TMathObj> copy = CloneOf(*this);
    // The copy is cut loose from the parent and shown unselected, so it can be put elsewhere
    // without ties to the source.
    copy->Parent = nullptr;
    copy->State = TDisplayState::Normal;
    return copy;
  }
  for (int i = 0; i < PartCount(); ++i) {
    TMathDispObj* part = Part(i);
    std::unique_ptr<TDisplayObj> found = part->CopySelection(state);
    if (!found) continue;
    if (dynamic_cast<TMatrixPart*>(found.get())) {
      // A matrix part cannot stand alone as an expression, so it gets a new holder in this
      // object's style. Ownership goes straight from found to the new pointer.
      auto* matrix = static_cast<TMathDispObj*>(found.release());
      return CreateMatrix(Style, std::unique_ptr<TMathDispObj>(matrix));
    }
    return found;
  }
  return nullptr;
}

// A null obj means deletion: the selected object is replaced by a placeholder. With nothing
// selected, obj is dropped.
void TMathObj::ReplaceSelection(std::unique_ptr<TDisplayObj> obj) {
  TMathObj* found = FindInState(TDisplayState::Selected);
  if (!found) return;
  if (found->State != TDisplayState::Selected) {
    // The selection lies inside found's matrix display, whose elements
    // measure the budget from themselves: it is measured here.
    auto* content = dynamic_cast<const TMathObj*>(obj.get());
    // Depth is counted from this object, so the levels around the matrix count as well. If the
    // content does not fit at a selected element, the call beeps and changes nothing.
    if (content && FindWithLevel([&](const TMathObj& selected, int level) {
          return selected.State == TDisplayState::Selected && !FitsInBudget(level, selected.Depth(), *content);
        })) {
      Beep();
      return;
    }
    if (TMathDispObj* matrix = found->GetMatrix()) matrix->ReplaceSelection(std::move(obj));
    return;
  }
  std::unique_ptr<TMathObj> content = obj ? OwnedCast<TMathObj>(std::move(obj)) : NewPlaceholder();
  if (content) ReplaceTarget(found, std::move(content));
}

bool TMathObj::SelectLastLeaf() {
  TMathObj* selected = FindInState(TDisplayState::Selected);
  if (!selected) return false;
  if (selected->State != TDisplayState::Selected) {
    bool moved = false;
    // Each element is asked even after one has moved, because the call stands to the left of the
    // ||. A selection spread over several elements therefore moves in each of them.
    if (auto* matrix = dynamic_cast<TMatrixPart*>(selected->GetMatrix()))
      matrix->ForEachElement([&](TMathObj& element) { moved = element.SelectLastLeaf() || moved; });
    return moved;
  }
  TMathObj* leaf = selected;
  while (TMathObj* last = leaf->GetParamSlot(leaf->ParamSlotCount())) leaf = last;
  // An object without slots is its own last leaf, and false tells the caller that the selection
  // did not move.
  if (leaf == selected) return false;
  selected->Deselect();
  leaf->Select();
  return true;
}

void TMathObj::ApplyFormat(const TFormatCmdObj& command) {
  switch (command.Command) {
    case TFormatCommand::MoveRight:
      if (!Parent) SetPos(GetX(Anchor) + command.Amount, GetY(Anchor), Anchor);
      break;
    case TFormatCommand::MoveLeft:
      if (!Parent) {
        // The step is cut so that the left edge stops at 0: an edge at 30 with an amount of 50
        // moves by 30. An edge at or left of 0 does not move.
        const int32_t step = std::min(command.Amount, GetX(TAnchor::TopLeft));
        if (step > 0) SetPos(GetX(Anchor) - step, GetY(Anchor), Anchor);
      }
      break;
    case TFormatCommand::FontAttrOn:
    case TFormatCommand::FontAttrOff:
      if (command.Guard != 4 && command.Guard != 6 && command.Attr)
        SetFontFlag(command.Attr->Kind, command.Command == TFormatCommand::FontAttrOn);
      break;
    default: break;
  }
}

// Checks the structure of the parts, and selects the part whose link points outside this object so
// that the place of the error shows. At most one rule marker is allowed, a matrix part is accepted
// as it is, and an unknown kind of part fails.
bool TMathObj::IsValid() const {
  if (!Name.empty() && !TMathDispObj::IsValid()) return false;
  int markers = 0;
  for (int i = 0; i < PartCount(); ++i) {
    TMathDispObj* part = Part(i);
    if (auto* sym = dynamic_cast<TSymObj*>(part)) {
      for (int j = 0; j < sym->LinkCount(); ++j) {
        if (IndexOfPart(sym->Link(j)->Target) >= 0) continue;
        part->Select();
        return false;
      }
    } else if (dynamic_cast<TMathObj*>(part) || dynamic_cast<TNumberPart*>(part)) {
      if (!part->IsValid()) return false;
    } else if (IsRuleMarker(part)) {
      if (++markers > 1 || !part->IsValid()) return false;
    } else if (!dynamic_cast<TMatrixPart*>(part)) {
      return false;
    }
  }
  // The baseline part must be one of this object's own parts, since GetBaseline follows that
  // pointer.
  return !BaselinePart || IndexOfPart(BaselinePart) >= 0;
}

// ---- The object editor's drawing

void TMathObj::ShowConnections(TDC& dc) const {
  for (int i = 0; i < PartCount(); ++i) {
    TMathDispObj* part = Part(i);
    dc.FrameLRect(part->GetBounds(), &BlackPen);
    // Counts through the anchor codes from 0 to BottomRight, which relies on the enum having no
    // gaps there and on the baseline anchors coming later.
    for (uint8_t code = 0; code <= uint8_t(TAnchor::BottomRight); ++code)
      DrawSquare(dc, part->GetX(TAnchor{code}), part->GetY(TAnchor{code}), false, HandleHalf, BrushList->GetBrush(0));
  }
}

void TMathObj::ShowHandles(TDC& dc) const {
  for (int i = 0; i < PartCount(); ++i) {
    TMathDispObj* part = Part(i);
    const bool selected = part->IsSelected();
    auto square = [&](int32_t x, int32_t y, TAnchor anchor) {
      DrawSquare(dc, x, y, selected, selected ? SelectedHandleHalf : HandleHalf,
                 BrushList->GetBrush(anchor == TAnchor::BaselineLeft || anchor == TAnchor::BaselineRight ? 2 : 1));
    };
    const int32_t ownX = part->GetX(part->OwnAnchor), ownY = part->GetY(part->OwnAnchor);
    // A line joins the part's own anchor to the point on its parent where it hangs. The part's own
    // square is drawn last, so it covers the parent's square where the two coincide.
    if (part->Parent) {
      const int32_t parentX = part->Parent->GetX(part->ParentAnchor), parentY = part->Parent->GetY(part->ParentAnchor);
      dc.SetPen(TPenStyle::Solid, 1, ColorBlack);
      dc.MoveToL(ownX, ownY);
      dc.LineToL(parentX, parentY);
      dc.ClearPen();
      square(parentX, parentY, part->ParentAnchor);
    }
    square(ownX, ownY, part->OwnAnchor);
  }
}

void TMathObj::ShowBaseline(TDC& dc) const {
  if (BaselinePart) dc.FrameLRect(BaselinePart->GetBounds(), &DashedCyan);
  // The line is drawn with or without a baseline part, and reaches past the object by
  // BaselineOverhang on both sides.
  const int32_t y = GetY(TAnchor::BaselineLeft);
  dc.SetPen(DashedCyan.Style, DashedCyan.Width, DashedCyan.Color);
  dc.MoveToL(GetX(TAnchor::BaselineLeft) - BaselineOverhang, y);
  dc.LineToL(GetX(TAnchor::BaselineRight) + BaselineOverhang, y);
  dc.ClearPen();
}

}  // namespace tavlin
