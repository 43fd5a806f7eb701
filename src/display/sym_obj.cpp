/*
 * Implements the stretchable parts of math notation, text and straight lines, whose size follows
 * other parts through links. MinWidth and MinHeight keep the targets' unscaled size as a
 * reference. Layout lets NeededExtent bring the targets up to date and report the size now needed,
 * turns the ratio of the two into stretch factors, and ends in FinishLayout. Paint uses those
 * factors, so it depends on a finished layout. Links may form a cycle, which the Visiting flag
 * cuts.
 */
#include "display/sym_obj.h"

#include <algorithm>
#include <cmath>

#include "persist/object_stream.h"
#include "styles/style.h"
#include "support/number_utils.h"

namespace tavlin {

namespace {

// A double-headed arrow from a to b with heads of the given half-width and
// length, their tips on the two points.
void DrawArrow(TDC& dc, TLPoint a, TLPoint b, int32_t half, int32_t length) {
  double dx = b.X - a.X, dy = b.Y - a.Y;
  double norm = std::hypot(dx, dy);
  // Coinciding points give no direction, and the division below would be by zero.
  if (norm == 0) return;
  double ux = dx / norm, uy = dy / norm;  // along the arrow
  // dir points from the tip into the shaft. From (0,0) to (100,0) with half 2 and length 6, the
  // first head has its base at (6,0) and corners (6,2) and (6,-2); the second has its base at
  // (94,0), and the shaft joins the two bases.
  auto head = [&](TLPoint tip, double dir) {
    TLPoint base{tip.X + RoundToInt32(ux * length * dir), tip.Y + RoundToInt32(uy * length * dir)};
    TLPoint left{base.X + RoundToInt32(-uy * half), base.Y + RoundToInt32(ux * half)};
    TLPoint right{base.X - RoundToInt32(-uy * half), base.Y - RoundToInt32(ux * half)};
    dc.MoveToL(tip.X, tip.Y);
    dc.LineToL(left.X, left.Y);
    dc.LineToL(right.X, right.Y);
    dc.LineToL(tip.X, tip.Y);
    return base;
  };
  TLPoint from = head(a, 1);
  TLPoint to = head(b, -1);
  dc.MoveToL(from.X, from.Y);
  dc.LineToL(to.X, to.Y);
}

}  // namespace

void TSymScaleObj::Load(TObjectStream& stream) {
  Direction = stream.ReadByte();
  // The target is not in the stream, so a loaded link does nothing until it is set again.
  Target = nullptr;
}

void TSymScaleObj::Store(TObjectStream& stream) const {
  stream.WriteByte(Direction);
}

void TSymScaleObj::DrawMarker(TDC& dc) const {
  if (!Target) return;
  // The heads grow with the target: half as wide as the scale on each side would be too thin to
  // see, so the half-width is the full scale and the length three times it.
  int32_t half = RoundToInt32(Target->Scale);
  int32_t length = RoundToInt32(Target->Scale * 3);
  auto point = [&](TAnchor anchor) { return TLPoint{Target->GetX(anchor), Target->GetY(anchor)}; };
  using enum TAnchor;
  dc.SetPen(TPenStyle::Solid, 1, ColorList->TextColor);
  if (Direction == Horizontal) {
    DrawArrow(dc, point(TopLeft), point(TopRight), half, length);
    DrawArrow(dc, point(BottomLeft), point(BottomRight), half, length);
  } else {
    DrawArrow(dc, point(TopLeft), point(BottomLeft), half, length);
    DrawArrow(dc, point(TopRight), point(BottomRight), half, length);
  }
  dc.ClearPen();
}

// Links starts out empty here and is filled with new link objects, so that each part owns its own.
TSymObj::TSymObj(const TSymObj& other)
    : TMathDispObj(other), MinWidth(other.MinWidth), MinHeight(other.MinHeight), StretchMode(other.StretchMode) {
  // The copies still point at the source's parts; the copier redirects them.
  for (int i = 0; i < other.LinkCount(); ++i)
    Links.Add(std::make_unique<TSymScaleObj>(other.Link(i)->Target, other.Link(i)->Direction));
  Visiting = false;
}

void TSymObj::Load(TObjectStream& stream) {
  TMathDispObj::Load(stream);
  MinWidth = stream.ReadInt16();
  MinHeight = stream.ReadInt16();
  StretchMode = stream.ReadByte();
  std::unique_ptr<TCollection> links = stream.GetRequired<TCollection>();
  // The item types are checked before the links are moved over and used as TSymScaleObj.
  links->RequireItemsOf<TSymScaleObj>(false);
  while (links->GetCount() > 0) Links.Add(std::unique_ptr<TObject>(links->Delete(0)));
  // The size depends on targets that are not known yet, so the stored layout cannot be relied on.
  if (LinkCount() > 0) LayoutValid = 0;
}

void TSymObj::Store(TObjectStream& stream) const {
  TMathDispObj::Store(stream);
  stream.WriteInt16(MinWidth);
  stream.WriteInt16(MinHeight);
  stream.WriteByte(StretchMode);
  stream.Put(&Links);
}

std::unique_ptr<TDisplayObj> TSymObj::CloneMe() const {
  // Only the concrete parts know their full type, so each has to override this.
  throw Exception("Call to TSymObj.CloneMe");
}

bool TSymObj::IsLayoutValid() {
  // Reached again through a cycle of links, the part answers with its own flag instead of
  // recursing.
  if (Visiting) return LayoutValid != 0;
  TFlagScope visit(Visiting);
  bool valid = LayoutValid != 0;
  for (int i = 0; i < LinkCount(); ++i)
    if (TMathDispObj* target = Link(i)->Target; target && !target->IsLayoutValid()) valid = false;
  // The result is kept: once a target was invalid, this part stays invalid until its own layout
  // runs, even if the target is laid out in the meantime. Otherwise a changed target size would go
  // unnoticed.
  LayoutValid = valid ? 1 : 0;
  return valid;
}

void TSymObj::DrawLinkMarkers(TDC& dc) const {
  for (int i = 0; i < LinkCount(); ++i) Link(i)->DrawMarker(dc);
}

void TSymObj::ComputeMinExtent() {
  MinWidth = 0;
  MinHeight = 0;
  for (int i = 0; i < LinkCount(); ++i) {
    const TMathDispObj* target = Link(i)->Target;
    if (!target || target->Scale <= ScaleTolerance) continue;
    // Dividing by the target's scale gives a reference independent of it: a width of 300 at scale
    // 1.5 counts as 200. Both directions count here, whatever the link's own direction is.
    MinWidth = std::max(MinWidth, RoundToInt16(target->Width / target->Scale));
    MinHeight = std::max(MinHeight, RoundToInt16(target->Height / target->Scale));
  }
}

// Repeated calls for one target cycle through its states: no link, horizontal, vertical, no link.
void TSymObj::ToggleLink(TMathDispObj* target) {
  for (int i = 0; i < LinkCount(); ++i) {
    TSymScaleObj* link = Link(i);
    if (link->Target != target) continue;
    if (link->Direction == TSymScaleObj::Horizontal)
      link->Direction = TSymScaleObj::Vertical;
    else
      Links.AtFree(i);
    // The reference extents must match the remaining links; with none left they return to 0.
    ComputeMinExtent();
    LayoutValid = 0;
    return;
  }
  Links.Add(std::make_unique<TSymScaleObj>(target, TSymScaleObj::Horizontal));
  ComputeMinExtent();
  LayoutValid = 0;
}

void TSymObj::NeededExtent(TDC& dc, int32_t& w, int32_t& h) {
  {
    // The flag covers only this loop, so that targets linked back to this part do not lay it out
    // again.
    TFlagScope visit(Visiting);
    for (int i = 0; i < LinkCount(); ++i) {
      TMathDispObj* target = Link(i)->Target;
      // A target whose own links are being walked is measured already.
      auto* part = dynamic_cast<TSymObj*>(target);
      if (!target || (part && part->Visiting)) continue;
      if (!target->IsLayoutValid()) target->Layout(dc);
    }
  }
  // A reference of 0 means it was not taken yet, and it can only be taken after the targets are
  // measured.
  if (MinWidth == 0 || MinHeight == 0) ComputeMinExtent();
  // The scaled reference is the lower limit, and a link raises only its own direction. With
  // MinWidth 200 and scale 1.5, w starts at 300; a horizontal target 450 wide raises it to 450, a
  // vertical one leaves it alone.
  w = RoundToInt32(MinWidth * Scale);
  h = RoundToInt32(MinHeight * Scale);
  for (int i = 0; i < LinkCount(); ++i) {
    const TSymScaleObj* link = Link(i);
    if (!link->Target) continue;
    if (link->Direction == TSymScaleObj::Horizontal)
      w = std::max<int32_t>(w, link->Target->Width);
    else
      h = std::max<int32_t>(h, link->Target->Height);
  }
}

int32_t TSymObj::FinishLayout(int16_t oldHeight) {
  LayoutValid = 1;
  // The anchor points move with the size, so the position has to be derived again.
  Placed = 0;
  if (!IsValid())
    MarkInvalid();
  else if (State == TDisplayState::Invalid)
    State = TDisplayState::Normal;
  // The caller has to save the old height before overwriting Height; the result is the growth,
  // negative when the part shrank.
  return Height - oldHeight;
}

// ---- String parts

void TSymStrObj::Load(TObjectStream& stream) {
  TSymObj::Load(stream);
  Text = stream.ReadPChar();
  FollowsObject = stream.ReadByte();
}

void TSymStrObj::Store(TObjectStream& stream) const {
  TSymObj::Store(stream);
  stream.WritePChar(Text);
  stream.WriteByte(FollowsObject);
}

std::unique_ptr<TDisplayObj> TSymStrObj::CloneMe() const {
  return std::make_unique<TSymStrObj>(*this);
}

int32_t TSymStrObj::Layout(TDC& dc) {
  if (IsLayoutValid()) return 0;
  int16_t oldHeight = Height;
  int32_t w, h;
  NeededExtent(dc, w, h);

  int32_t percent = WidthPercent;
  // A width percentage of 0 leaves the width to the font, which gives nothing to stretch. The
  // font's real proportion stands in: an average width of 20 at height 50 gives 40.
  if (WidthPercent == 0 && LinkCount() > 0 && Style) {
    TLTextMetrics metrics;
    dc.SetFont(Style->MakeFont(RoundToInt32(StyleFontHeight() * Scale), 0, FontFlags), ColorList->TextColor);
    if (dc.GetTextMetricsL(metrics) && metrics.CharHeight > 0)
      percent = RoundToInt32(metrics.AveCharWidth * 100.0 / metrics.CharHeight);
    dc.ClearFont();
  }
  // Example: w 450 over MinWidth 200 gives 2.25, h 150 over MinHeight 100 gives 1.5. The font
  // grows by 1.5 in height, and a percentage of 40 becomes 2.25 / 1.5 * 40 = 60 to make up the
  // rest of the width.
  double sx = MinWidth >= 1 ? static_cast<double>(w) / MinWidth : Scale;
  double sy = MinHeight >= 1 ? static_cast<double>(h) / MinHeight : Scale;
  CurWidthPercent = static_cast<int16_t>(sy > 0 ? std::clamp(RoundToInt32(sx / sy * percent), 0, 255) : percent);
  CurFontHeight = RoundToInt16(sy * StyleFontHeight());

  TLSize size;
  // MakeFont reads CurFontHeight and CurWidthPercent, so both must be set before measuring.
  dc.SetFont(MakeFont(1.0), ColorList->TextColor);
  dc.GetTextExtentL(Text.c_str(), static_cast<int32_t>(Text.size()), size);
  dc.ClearFont();
  Width = ClampToInt16(size.Width);
  Height = ClampToInt16(size.Height);
  BaselineOffset = static_cast<int16_t>(Height / 2);
  return FinishLayout(oldHeight);
}

const TFontSpec* TSymStrObj::MakeFont(double factor) const {
  if (!Style) return nullptr;
  // CurFontHeight already includes Scale, so unlike in the base class it is not multiplied in
  // again.
  return Style->MakeFont(RoundToInt32(factor * CurFontHeight), CurWidthPercent, FontFlags);
}

void TSymStrObj::Paint(TDC& dc, TPaintInfo& info) {
  TSymObj::Paint(dc, info);
  uint32_t flags = info.Options | (IsSelected() ? PaintSelected : 0);
  dc.SetFont(MakeFont(dc.Zoom), ColorList->TextColorOf(flags));
  dc.TextOutL(GetX(TAnchor::TopLeft), GetY(TAnchor::TopLeft), static_cast<int32_t>(Text.size()), Text.c_str());
  dc.ClearFont();
}

bool TSymStrObj::SameNotation(const TMathDispObj& other) const {
  auto* string = dynamic_cast<const TSymStrObj*>(&other);
  return string && TSymObj::SameNotation(other) && string->Text == Text;
}

bool TSymStrObj::SamePlacement(const TMathDispObj& other) const {
  auto* string = dynamic_cast<const TSymStrObj*>(&other);
  return string && TSymObj::SamePlacement(other) && SameFormat(*string) && string->Text == Text;
}

void TSymStrObj::SetText(std::string text) {
  Text = std::move(text);
  LayoutValid = 0;
}

void TSymStrObj::AppendChar(char c) {
  Text.push_back(c);
  LayoutValid = 0;
}

void TSymStrObj::TakeFrom(std::unique_ptr<TSymStrObj> other) {
  // Only text, style, FollowsObject and font flags are taken over; the rest of the other part, its
  // links included, is destroyed on return.
  SetText(std::move(other->Text));
  SetStyle(other->Style);
  FollowsObject = other->FollowsObject;
  SetFontFlags(other->FontFlags);
}

// ---- Line parts

TSymLineObj::TSymLineObj(TStyleObj* style, int32_t x, int32_t y) : TSymObj(style) {
  X = x;
  Y = y;
  // X and Y are the line's first end whatever the anchor says; positions are worked out from the
  // midpoint.
  Anchor = TAnchor::Centre;
  ScaleX = Scale;
  ScaleY = Scale;
}

void TSymLineObj::Load(TObjectStream& stream) {
  TSymObj::Load(stream);
  DX = stream.ReadInt32();
  DY = stream.ReadInt32();
  RequireReachable(stream, *this, "extent", {DX, DY});
  PenWidth = stream.ReadByte();
  // The stretch factors are not stored; the next layout that runs derives them.
  ScaleX = 1.0;
  ScaleY = 1.0;
}

void TSymLineObj::Store(TObjectStream& stream) const {
  TSymObj::Store(stream);
  stream.WriteInt32(DX);
  stream.WriteInt32(DY);
  stream.WriteByte(PenWidth);
}

void TSymLineObj::ScaleBy(double factor) {
  TSymObj::ScaleBy(factor);
  DX = RoundToInt32(DX * factor);
  DY = RoundToInt32(DY * factor);
  // The width must fit its byte: 200 scaled by 1.5 becomes 255.
  PenWidth = static_cast<uint8_t>(std::clamp(RoundToInt32(PenWidth * factor), 0, 255));
}

std::unique_ptr<TDisplayObj> TSymLineObj::CloneMe() const {
  return std::make_unique<TSymLineObj>(*this);
}

int32_t TSymLineObj::MidX() const {
  // DX is signed, so this holds for lines running left too: X 100, DX -40 and ScaleX 2 give 60.
  return X + RoundToInt32(DX * ScaleX * 0.5);
}

int32_t TSymLineObj::MidY() const {
  return Y + RoundToInt32(DY * ScaleY * 0.5);
}

int32_t TSymLineObj::GetX(TAnchor anchor) const {
  anchor = MaskedAnchor(anchor);
  if (anchor > MaxAnchor) return 0;
  switch (AnchorColumnIndex(anchor)) {
    // Measuring from the midpoint keeps left and right correct when DX is negative or Width was
    // raised to the minimum.
    case 0: return MidX() - Width / 2;
    case 2: return MidX() + Width / 2;
    default: return MidX();
  }
}

int32_t TSymLineObj::GetY(TAnchor anchor) const {
  using enum TAnchor;
  anchor = MaskedAnchor(anchor);
  if (anchor <= TopRight) return MidY() - Height / 2;
  // A line has no text baseline, so the baseline anchors give its middle.
  if (anchor <= MiddleRight || anchor == BaselineLeft || anchor == BaselineRight) return MidY();
  if (anchor <= BottomRight) return MidY() + Height / 2;
  return 0;
}

void TSymLineObj::SetPos(int32_t x, int32_t y, TAnchor anchor) {
  // The first end is shifted by the distance the requested anchor point has to travel, which keeps
  // DX and DY unchanged.
  int32_t dx = x - GetX(anchor);
  int32_t dy = y - GetY(anchor);
  X += dx;
  Y += dy;
  Anchor = TAnchor::Centre;
}

int32_t TSymLineObj::Layout(TDC& dc) {
  if (IsLayoutValid()) return 0;
  int16_t oldHeight = Height;
  int32_t w, h;
  NeededExtent(dc, w, h);
  if (StretchMode == StretchByExtra) {
    // Here the line grows by the same amount as its targets: MinWidth 200, w 260, scale 1 and DX
    // 100 give 1.6, a length of 160. The other mode grows in proportion: 260 / 200 gives 1.3, a
    // length of 130. A DX of 0 must not be divided by.
    ScaleX = DX != 0 ? (w - MinWidth * Scale) / std::abs(DX) + Scale : 0;
    ScaleY = DY != 0 ? (h - MinHeight * Scale) / std::abs(DY) + Scale : 0;
  } else {
    // Without reference extents (no links yet) the line keeps its scale.
    ScaleX = MinWidth > 0 ? static_cast<double>(w) / MinWidth * Scale : Scale;
    ScaleY = MinHeight > 0 ? static_cast<double>(h) / MinHeight * Scale : Scale;
  }
  int32_t thinnest = RoundToInt32(Scale * MinimumThickness);
  // The lower limit matters for horizontal and vertical lines, where one of DX and DY is 0.
  Width = ClampToInt16(std::max<int64_t>(thinnest, RoundToInt32(std::abs(DX) * ScaleX)));
  Height = ClampToInt16(std::max<int64_t>(thinnest, RoundToInt32(std::abs(DY) * ScaleY)));
  BaselineOffset = static_cast<int16_t>(Height / 2);
  return FinishLayout(oldHeight);
}

void TSymLineObj::Paint(TDC& dc, TPaintInfo& info) {
  TSymObj::Paint(dc, info);
  uint32_t flags = info.Options | (IsSelected() ? PaintSelected : 0);
  // The pen follows Scale alone, so stretching makes a line longer but not thicker.
  dc.SetPen(TPenStyle::Solid, RoundToInt32(PenWidth * Scale), ColorList->TextColorOf(flags));
  dc.MoveToL(X, Y);
  dc.LineToL(X + RoundToInt32(DX * ScaleX), Y + RoundToInt32(DY * ScaleY));
  dc.ClearPen();
}

bool TSymLineObj::SamePlacement(const TMathDispObj& other) const {
  auto* line = dynamic_cast<const TSymLineObj*>(&other);
  if (!line || !TSymObj::SamePlacement(other) || !SameFormat(*line)) return false;
  // Lengths follow the links and are not compared, but a line's direction
  // is part of the notation: "/" and "\" are different placements.
  int64_t cross = int64_t(DX) * line->DY - int64_t(DY) * line->DX;
  // (10,10) and (20,20) give cross 0 and dot 400, the same direction; (10,0) and (-10,0) give dot
  // -100 and differ. A point against a real line gives dot 0 and differs too. The 64-bit products
  // avoid overflow.
  int64_t dot = int64_t(DX) * line->DX + int64_t(DY) * line->DY;
  bool bothPoints = DX == 0 && DY == 0 && line->DX == 0 && line->DY == 0;
  return bothPoints || (cross == 0 && dot > 0);
}

void TSymLineObj::SetEnds(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  X = x1;
  Y = y1;
  // The ends are taken as unstretched lengths, to which the next layout applies its factors.
  DX = x2 - x1;
  DY = y2 - y1;
  LayoutValid = 0;
}

}  // namespace tavlin
