/*
 * Implements storage, placement, font choice and hit-testing for a display object that hangs off a
 * parent. Layout and placement are separate states: SetScale drops the layout, MoveTo drops only
 * the placement, and Place restores the placement, working up the parent chain first. Parent is a
 * plain pointer that the stream does not carry, so it has to be set again after Load before the
 * part can be related to it. The hit, selection and collection methods treat the part as a single
 * leaf.
 */
#include "display/math_disp_obj.h"

#include <cmath>

#include "persist/object_stream.h"
#include "styles/style.h"
#include "support/number_utils.h"

namespace tavlin {

void TMathDispObj::Load(TObjectStream& stream) {
  TCharDispObj::Load(stream);
  TObjectStream::TFields fields = stream.Fields(14);
  BaselineOffset = fields.Next<int16_t>();
  OwnAnchor = static_cast<TAnchor>(fields.Next<uint8_t>());
  ParentAnchor = static_cast<TAnchor>(fields.Next<uint8_t>());
  Placed = fields.Next<uint8_t>();
  // The scale is stored in thousandths: 1.25 is written as 1250, and finer digits are lost.
  Scale = fields.Next<int32_t>() / 1000.0;
  OffsetX = fields.Next<int16_t>();
  OffsetY = fields.Next<int16_t>();
  WidthPercent = fields.Next<uint8_t>();
  Parent = nullptr;
}

void TMathDispObj::Store(TObjectStream& stream) const {
  TCharDispObj::Store(stream);
  stream.WriteInt16(BaselineOffset);
  stream.WriteByte(static_cast<uint8_t>(OwnAnchor));
  stream.WriteByte(static_cast<uint8_t>(ParentAnchor));
  stream.WriteByte(Placed);
  stream.WriteInt32(RoundToInt32(Scale * 1000));
  stream.WriteInt16(OffsetX);
  stream.WriteInt16(OffsetY);
  stream.WriteByte(WidthPercent);
}

void TMathDispObj::ScaleBy(double factor) {
  // The extent is not scaled: the next layout measures it at the new size.
  X = RoundToInt32(X * factor);
  Y = RoundToInt32(Y * factor);
  OffsetX = RoundToInt16(OffsetX * factor);
  OffsetY = RoundToInt16(OffsetY * factor);
  BaselineOffset = RoundToInt16(BaselineOffset * factor);
}

void TMathDispObj::MoveTo(int32_t x, int32_t y, TAnchor anchor) {
  // The position must be set first, because the offsets below are measured from the new one.
  SetPos(x, y, anchor);
  Placed = 0;
  if (!Parent) return;
  // Dividing by the scale undoes the multiplication in Place: a distance of 30 at scale 1.5 is
  // kept as 20.
  OffsetX = RoundToInt16((GetX(OwnAnchor) - Parent->GetX(ParentAnchor)) / DivisorScale());
  OffsetY = RoundToInt16((GetY(OwnAnchor) - Parent->GetY(ParentAnchor)) / DivisorScale());
}

bool TMathDispObj::IsValid() const {
  return TCharDispObj::IsValid() && Scale > 0;
}

const TFontSpec* TMathDispObj::MakeFont(double factor) const {
  if (!Style) return nullptr;
  return Style->MakeFont(RoundToInt32(StyleFontHeight() * factor * Scale), WidthPercent, FontFlags);
}

int32_t TMathDispObj::TopEdge() const {
  if (Anchor == TAnchor::BaselineLeft || Anchor == TAnchor::BaselineRight) return Y - BaselineOffset;
  return TCharDispObj::TopEdge();
}

bool TMathDispObj::HitConnection(int32_t x, int32_t y, int& which) {
  int32_t ownX = GetX(OwnAnchor);
  int32_t ownY = GetY(OwnAnchor);
  auto near = [&](int32_t px, int32_t py) {
    return std::abs(x - px) <= ConnectionReach && std::abs(y - py) <= ConnectionReach;
  };
  if (near(ownX, ownY)) {
    which = 0;
    return true;
  }
  // The parent-side point is found by going back along the scaled offset, so Parent itself is not
  // needed.
  if (near(ownX - RoundToInt32(OffsetX * Scale), ownY - RoundToInt32(OffsetY * Scale))) {
    which = 1;
    return true;
  }
  return false;
}

bool TMathDispObj::NotAncestorOf(const TDisplayObj* obj) const {
  // A chain of parents is never longer than the parts of one notation; a
  // longer walk means a cycle, which holds no further answer.
  constexpr int MaxDepth = 4096;
  for (int depth = 0; obj && depth < MaxDepth; ++depth) {
    if (obj == this) return false;
    auto* part = ClassCast<const TMathDispObj>(obj);
    // The walk ends at the first object that is not a math part, since only math parts have a
    // Parent.
    obj = part ? part->Parent : nullptr;
  }
  return true;
}

void TMathDispObj::Place() {
  if (Placing) return;  // a cycle of parents: this part is being placed already
  TFlagScope guard(Placing);
  if (auto* parent = ClassCast<TMathDispObj>(Parent)) {
    // The parent's anchor point is only meaningful once the parent itself has been placed.
    if (!parent->IsPlaced()) parent->Place();
    SetPos(parent->GetX(ParentAnchor) + RoundToInt32(OffsetX * Scale),
           parent->GetY(ParentAnchor) + RoundToInt32(OffsetY * Scale), OwnAnchor);
  } else if (Parent) {
    // A parent that is not a math part ignores anchors and offsets: this part goes right after its
    // bottom right corner.
    SetPos(Parent->GetX(TAnchor::BottomRight), Parent->GetY(TAnchor::BottomRight), TAnchor::BottomLeft);
  }
  Placed = 1;
}

void TMathDispObj::SetScale(double scale) {
  // Rounding noise in a computed scale must not force a new layout.
  if (std::abs(scale - Scale) > ScaleTolerance) {
    Scale = scale;
    LayoutValid = 0;
  }
}

bool TMathDispObj::HitTest(int32_t x, int32_t y, TMathDispObj*& found) {
  found = nullptr;
  return false;
}

TMathDispObj* TMathDispObj::SelectAt(const THilightLoc* loc) {
  if (!loc) return nullptr;
  Select();
  return this;
}

void TMathDispObj::CollectInState(std::vector<TMathDispObj*>& list, TDisplayState state) {
  if (State == state) list.push_back(this);
}

bool TMathDispObj::SamePlacement(const TMathDispObj& other) const {
  return OwnAnchor == other.OwnAnchor && ParentAnchor == other.ParentAnchor && OffsetX == other.OffsetX &&
         OffsetY == other.OffsetY && WidthPercent == other.WidthPercent;
}

}  // namespace tavlin
