#include "display/display_obj.h"

#include <algorithm>

#include "display/paint_info.h"
#include "persist/object_stream.h"
#include "support/color_list.h"
#include "support/number_utils.h"

namespace tavlin {

void TPointObj::Load(TObjectStream& stream) {
  X = stream.ReadInt32();
  Y = stream.ReadInt32();
}

void TPointObj::Store(TObjectStream& stream) const {
  stream.WriteInt32(X);
  stream.WriteInt32(Y);
}

int AnchorColumnIndex(TAnchor anchor) {
  using enum TAnchor;
  switch (anchor) {
    case TopCentre: case Centre: case BottomCentre: return 1;
    case TopRight: case MiddleRight: case BottomRight: case BaselineRight: return 2;
    default: return 0;
  }
}

void TDisplayObj::Load(TObjectStream& stream) {
  TPointObj::Load(stream);
  Anchor = static_cast<TAnchor>(stream.ReadByte());
  stream.ReadByte();  // the stored layout flag: a loaded object is laid out anew
  LayoutValid = 0;
  Width = stream.ReadInt16();
  Height = stream.ReadInt16();
  State = TDisplayState::Normal;
}

void TDisplayObj::Store(TObjectStream& stream) const {
  TPointObj::Store(stream);
  stream.WriteByte(static_cast<uint8_t>(Anchor));
  stream.WriteByte(LayoutValid);
  stream.WriteInt16(Width);
  stream.WriteInt16(Height);
}

void TDisplayObj::ScaleBy(double factor) {
  X = RoundToInt32(X * factor);
  Y = RoundToInt32(Y * factor);
  Width = RoundToInt16(Width * factor);
  Height = RoundToInt16(Height * factor);
}

void TDisplayObj::SetSelected(bool on) {
  if (on && State == TDisplayState::Normal) State = TDisplayState::Selected;
  else if (!on && State == TDisplayState::Selected) State = TDisplayState::Normal;
}

void TDisplayObj::SetMarked(bool on) {
  if (on && State == TDisplayState::Selected) State = TDisplayState::Marked;
  else if (!on && State == TDisplayState::Marked) State = TDisplayState::Selected;
}

void TDisplayObj::CopyGeometry(const TDisplayObj& from) {
  X = from.X;
  Y = from.Y;
  Width = from.Width;
  Height = from.Height;
  Anchor = from.Anchor;
  State = from.State;
  LayoutValid = from.LayoutValid;
}

std::unique_ptr<TDisplayObj> TDisplayObj::CloneMe() const {
  throw Exception("Call to TDisplayObj.CloneMe");
}

bool TDisplayObj::ContainsPoint(int32_t x, int32_t y) {
  TLRect r = GetBounds();
  return r.Left <= x && x < r.Right && r.Top <= y && y < r.Bottom;
}

bool TDisplayObj::IntersectsRect(const TLRect& r) {
  TLRect b = GetBounds();
  return r.Left < b.Right && b.Left < r.Right && r.Top < b.Bottom && b.Top < r.Bottom;
}

void TDisplayObj::SetPos(int32_t x, int32_t y, TAnchor anchor) {
  X = x;
  Y = y;
  Anchor = anchor;
}

TLRect TDisplayObj::GetBounds() {
  Bounds = {GetX(TAnchor::TopLeft), GetY(TAnchor::TopLeft), GetX(TAnchor::BottomRight), GetY(TAnchor::BottomRight)};
  return Bounds;
}

int32_t TDisplayObj::LeftEdge() const {
  switch (AnchorColumnIndex(Anchor)) {
    case 1: return X - Width / 2;
    case 2: return X - Width;
    default: return X;
  }
}

int32_t TDisplayObj::TopEdge() const {
  using enum TAnchor;
  switch (Anchor) {
    case MiddleLeft: case Centre: case MiddleRight: case BaselineLeft: case BaselineRight: return Y - Height / 2;
    case BottomLeft: case BottomCentre: case BottomRight: return Y - Height;
    default: return Y;
  }
}

int32_t TDisplayObj::GetX(TAnchor anchor) const {
  anchor = MaskedAnchor(anchor);
  if (anchor > MaxAnchor) return 0;
  int32_t left = LeftEdge();
  switch (AnchorColumnIndex(anchor)) {
    case 1: return left + Width / 2;
    case 2: return left + Width;
    default: return left;
  }
}

int32_t TDisplayObj::GetY(TAnchor anchor) const {
  anchor = MaskedAnchor(anchor);
  int32_t top = TopEdge();
  if (anchor <= TAnchor::TopRight) return top;
  if (anchor <= TAnchor::MiddleRight) return top + Height / 2;
  if (anchor <= TAnchor::BottomRight) return top + Height;
  if (anchor <= MaxAnchor) return BaselineY(top);
  return 0;
}

bool TDisplayObj::InSelectionBand(const TLRect& band, TSelKind mode) {
  if (mode == TSelKind::Equations || mode == TSelKind::Equation) return IntersectsRect(band);
  return band.Top < GetY(TAnchor::BottomLeft) && band.Bottom >= GetY(TAnchor::TopLeft);
}

bool TDisplayObj::TrackSelection(TDC& dc, TLPoint p, TLPoint q, TSelKind mode) {
  if (!IsMarked()) {
    TLRect band{std::min(p.X, q.X), std::min(p.Y, q.Y), std::max(p.X, q.X), std::max(p.Y, q.Y)};
    bool inBand = InSelectionBand(band, mode);
    if (!IsSelected() && inBand) {
      Select();
      Invalidate(dc, TRepaintMargin::Object);
    } else if (IsSelected() && !inBand) {
      Deselect();
      Invalidate(dc, TRepaintMargin::Object);
    }
  }
  return IsSelected();
}

bool TDisplayObj::IsValid() const {
  return Width >= 1 && Height >= 1 && Anchor <= MaxAnchor;
}

void TDisplayObj::Invalidate(TDC& dc, int32_t margin) {
  if (!LayoutValid) {
    TLRect old = Bounds;
    InflateLRect(old, margin);
    dc.InvalidateLRect(old, true);
    Layout(dc);
  }
  TLRect now = GetBounds();
  InflateLRect(now, margin);
  dc.InvalidateLRect(now, true);
}

void TDisplayObj::Paint(TDC& dc, TPaintInfo& info) {
  if (dc.State != TDC::StateRecording) Layout(dc);
  if (IsSelected() || IsMarked()) dc.FillLRect(GetBounds(), BrushList->SelectionBrush());
}

}  // namespace tavlin
