/*
 * Does the box arithmetic, state changes and repaint requests that displayed objects share, and
 * loads and stores their geometry. LeftEdge and TopEdge turn the anchored point into edges; GetX
 * and GetY derive the other points from these, and the bounds, hit tests and selection bands build
 * on them. Changing State repaints nothing by itself: TrackSelection changes it and then calls
 * Invalidate, which renews a stale layout first. Paint fills the box of a selected or marked
 * object.
 */
#include "display/display_obj.h"

#include <algorithm>

#include "display/paint_info.h"
#include "persist/object_stream.h"
#include "support/color_list.h"
#include "support/number_utils.h"

namespace tavlin {

void RequireReachable(const TObjectStream& stream, const TStreamObject& reader, const char* what,
                      std::initializer_list<int32_t> values) {
  // Scaling turns 192 old units into 254 logical ones, so old files get a limit smaller by that
  // factor.
  const double limit = stream.Version < FirstLogicalUnitsVersion ? MaxCoordinate / OldUnitsFactor : MaxCoordinate;
  // The absolute value is taken as a double because the lowest int32_t has no positive
  // counterpart.
  if (std::all_of(values.begin(), values.end(), [limit](int32_t v) { return std::abs(double(v)) <= limit; })) return;
  std::string list;
  for (int32_t v : values) list += (list.empty() ? "" : ", ") + std::to_string(v);
  throw ObjStrError(StreamList().NameOf(typeid(reader)) + ".Load - Bad " + what + " " + list);
}

std::string EquationImageFile(std::string_view imageFile, int32_t n) {
  if (imageFile.empty()) return {};
  const std::size_t name = imageFile.rfind('/') == std::string_view::npos ? 0 : imageFile.rfind('/') + 1;
  // The last dot counts only inside the file name. In "a.b/eq" it stands at 1, before name = 4, so
  // n = 2 gives "a.b/eq-2"; "a.b/eq.png" gives "a.b/eq-2.png".
  std::size_t dot = imageFile.rfind('.');
  // A dot that starts the name ("/x/.png") begins no extension.
  if (dot == std::string_view::npos || dot <= name) dot = imageFile.size();
  return std::string(imageFile.substr(0, dot)) + "-" + std::to_string(n) + std::string(imageFile.substr(dot));
}

std::string HTMLEscaped(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  // One pass over the source text keeps the "&" of an inserted reference from being escaped again.
  for (char c : text) {
    switch (c) {
      case '&': escaped += "&amp;"; break;
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      case '"': escaped += "&quot;"; break;
      default: escaped += c;
    }
  }
  return escaped;
}

void TPointObj::Load(TObjectStream& stream) {
  TObjectStream::TFields fields = stream.Fields(8);
  X = fields.Next<int32_t>();
  Y = fields.Next<int32_t>();
  RequireReachable(stream, *this, "position", {X, Y});
}

void TPointObj::Store(TObjectStream& stream) const {
  stream.WriteInt32(X);
  stream.WriteInt32(Y);
}

int AnchorColumnIndex(TAnchor anchor) {
  using enum TAnchor;
  switch (anchor) {
    case TopCentre:
    case Centre:
    case BottomCentre: return 1;
    case TopRight:
    case MiddleRight:
    case BottomRight:
    case BaselineRight: return 2;
    // Codes not listed count as left, so an out-of-range anchor from a file still gets an edge.
    default: return 0;
  }
}

void TDisplayObj::Load(TObjectStream& stream) {
  TPointObj::Load(stream);
  TObjectStream::TFields fields = stream.Fields(6);
  Anchor = static_cast<TAnchor>(fields.Next<uint8_t>());
  fields.Next<uint8_t>();  // the stored layout flag: a loaded object is laid out anew
  LayoutValid = 0;
  Width = fields.Next<int16_t>();
  Height = fields.Next<int16_t>();
  // The selection is not stored, so a loaded object starts unselected.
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
  // Only the step between Normal and Selected is made here: a marked object must be unmarked
  // before it can be deselected, and an invalid one stays invalid.
  if (on && State == TDisplayState::Normal)
    State = TDisplayState::Selected;
  else if (!on && State == TDisplayState::Selected)
    State = TDisplayState::Normal;
}

void TDisplayObj::SetMarked(bool on) {
  if (on && State == TDisplayState::Selected)
    State = TDisplayState::Marked;
  else if (!on && State == TDisplayState::Marked)
    State = TDisplayState::Selected;
}

// Bounds is not copied; the next GetBounds call fills it from the copied fields.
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
  // Right and bottom edges lie outside, so a point on the border of two adjoining boxes belongs to
  // one of them.
  return r.Left <= x && x < r.Right && r.Top <= y && y < r.Bottom;
}

bool TDisplayObj::IntersectsRect(const TLRect& r) {
  TLRect b = GetBounds();
  return r.Left < b.Right && b.Left < r.Right && r.Top < b.Bottom && b.Top < r.Bottom;
}

// The extent stays, so the anchor decides where the box lands: at x = 100 with Width 40, TopLeft
// spans 100 to 140 and TopCentre 80 to 120.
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
    // GetX adds back the same truncated half, so the centre is exact for odd widths too: X = 100
    // and Width = 5 give left 98 and centre 98 + 2 = 100.
    case 1: return X - Width / 2;
    case 2: return X - Width;
    default: return X;
  }
}

int32_t TDisplayObj::TopEdge() const {
  using enum TAnchor;
  switch (Anchor) {
    case MiddleLeft:
    case Centre:
    case MiddleRight:
    case BaselineLeft:
    case BaselineRight: return Y - Height / 2;
    case BottomLeft:
    case BottomCentre:
    case BottomRight: return Y - Height;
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
  // The row tests rely on the order of the anchor codes, three to a row from the top, and must run
  // in this sequence.
  if (anchor <= TAnchor::TopRight) return top;
  if (anchor <= TAnchor::MiddleRight) return top + Height / 2;
  if (anchor <= TAnchor::BottomRight) return top + Height;
  if (anchor <= MaxAnchor) return BaselineY(top);
  return 0;
}

bool TDisplayObj::InSelectionBand(const TLRect& band, TSelKind mode) {
  if (mode == TSelKind::Equations || mode == TSelKind::Equation) return IntersectsRect(band);
  // Only the vertical extent counts. A band of no height still hits: at y = 20 it takes an object
  // from 10 to 30.
  return band.Top < GetY(TAnchor::BottomLeft) && band.Bottom >= GetY(TAnchor::TopLeft);
}

bool TDisplayObj::TrackSelection(TDC& dc, TLPoint p, TLPoint q, TSelKind mode) {
  // A marked object is left as it is, and the result is then false, since marked is not selected.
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
    // Bounds holds the box as last computed. Its area must be requested before Layout and
    // GetBounds replace it, or remains of the old box could stay on screen.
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
  // The fill follows Layout so that it covers the new extent, and precedes an override's own
  // drawing, which it would otherwise cover.
  if (IsSelected() || IsMarked()) dc.FillLRect(GetBounds(), BrushList->SelectionBrush());
}

}  // namespace tavlin
