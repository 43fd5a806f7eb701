/*
 * Implements breaks as thin horizontal bands of the document: hit testing, persistence, RTF export
 * and painting. The common class holds the pagination data, which Load and Store pass through the
 * stream in one fixed order and AssignBreak moves from one break to another. The soft and hard
 * classes set their own geometry in their constructors and paint only when ShowsPageBreaks allows
 * it. A hard break draws its caption under a TCaptionFont guard, which must live until DrawCaption
 * has used both the selected font and the measured size.
 */
#include "text/break_obj.h"

#include <algorithm>

#include "persist/object_stream.h"
#include "styles/style.h"
#include "support/color_list.h"
#include "support/number_utils.h"

namespace tavlin {

namespace {

constexpr char PageBreakCaption[] = "(Page break)";

}  // namespace

int16_t ReadCarry(TObjectStream& stream, const TStreamObject& reader) {
  const int16_t carry = stream.ReadInt16();
  // The exception leaves Load at once, so after a bad carry PaperY and ObjIndex are not read.
  if (carry < 0 || carry >= TallestPage)
    throw ObjStrError(StreamList().NameOf(typeid(reader)) + ".Load - Bad carry " + std::to_string(carry));
  return carry;
}

TBreakObj::TBreakObj(TStyleObj* style) : TCharDispObj(style) {
  // With the middle anchor, Y is the line itself and the band reaches to both sides of it;
  // THardPageBrkObj replaces anchor and height.
  Anchor = TAnchor::MiddleLeft;
  Height = 4;
  LayoutValid = 1;
}

void TBreakObj::Load(TObjectStream& stream) {
  TCharDispObj::Load(stream);
  BreakKind = static_cast<TBreakKind>(stream.ReadByte());
  Carry = ReadCarry(stream, *this);
  PaperY = stream.ReadInt32();
  ObjIndex = stream.ReadInt16();
}

void TBreakObj::Store(TObjectStream& stream) const {
  TCharDispObj::Store(stream);
  stream.WriteByte(static_cast<uint8_t>(BreakKind));
  stream.WriteInt16(Carry);
  stream.WriteInt32(PaperY);
  stream.WriteInt16(ObjIndex);
}

void TBreakObj::AssignBreak(std::unique_ptr<TBreakObj> other) {
  // Null leaves the four fields as they were. Position, height and style are not taken over in
  // either case.
  if (!other) return;
  BreakKind = other->BreakKind;
  Carry = other->Carry;
  PaperY = other->PaperY;
  ObjIndex = other->ObjIndex;
}

bool TBreakObj::ContainsPoint(int32_t x, int32_t y) {
  return GetY(TAnchor::TopLeft) <= y && y < GetY(TAnchor::BottomRight);
}

bool TBreakObj::IntersectsRect(const TLRect& r) {
  const int32_t top = GetY(TAnchor::TopLeft);
  // Both comparisons are strict, so touching is not meeting: a band with top 100 and height 4
  // misses a rectangle whose Bottom is 100 or whose Top is 104.
  return r.Top < top + Height && top < r.Bottom;
}

int32_t TBreakObj::Layout(TDC& dc) {
  LayoutValid = 1;
  return 0;
}

void TBreakObj::WriteRTF(TExportStream& stream, TRTFContext& context) {
  if (BreakKind == TBreakKind::SoftPage) stream.WriteText("\\softpage");
  if (BreakKind == TBreakKind::HardPage) stream.WriteText("\\page");
  context.Origin.Y = GetY(TAnchor::MiddleLeft);
}

int16_t TBreakObj::StyleLineHeight() const {
  if (!Style) return 0;
  // The clamp comes before the cast, so a leading above 32767 gives 32767 and does not wrap to a
  // negative height.
  return static_cast<int16_t>(std::clamp<int32_t>(Style->LeadingUnits(), 0, INT16_MAX));
}

TColor TBreakObj::CaptionColor(const TPaintInfo& info) const {
  return ColorList->MarkColorOf(IsSelected() || IsMarked() ? PaintSelected : info.Options);
}

TCaptionFont::TCaptionFont(TDC& dc, const TCharDispObj& owner, std::string_view caption, TColor color) : Surface(dc) {
  const TFontSpec* font = owner.MakeFont(dc.Zoom);
  // Selected stays false on this path, so the destructor does not clear a font that this guard
  // never set.
  if (!font) return;
  dc.SetFont(font, color);
  Selected = true;
  dc.GetTextExtentL(caption.data(), static_cast<int32_t>(caption.size()), Size);
}

TCaptionFont::~TCaptionFont() {
  if (Selected) Surface.ClearFont();
}

void TBreakObj::DrawCaption(TDC& dc, const TLRect& clip, std::string_view caption, int32_t x, int32_t y,
                            const TLSize& size, TColor color) {
  dc.SetPen(TPenStyle::Dot, 1, color);
  dc.TextOutL(x, y - size.Height / 2, static_cast<int32_t>(caption.size()), caption.data());
  // For x 950 and a caption 259 wide, the left line ends at 915 and the right one starts at 950 +
  // 259 + 35 = 1244.
  const int32_t leftEnd = x - CaptionGap;
  if (leftEnd > clip.Left) {
    dc.MoveToL(clip.Left, y);
    dc.LineToL(leftEnd, y);
  }
  const int32_t rightStart = x + size.Width + CaptionGap;
  if (clip.Right > rightStart) {
    dc.MoveToL(rightStart, y);
    dc.LineToL(clip.Right, y);
  }
  dc.ClearPen();
}

bool TBreakObj::ShowsPageBreaks(const TPaintInfo& info) {
  return (info.Options & poPageBreaks) != 0 && (info.Options & poPagePreview) == 0;
}

// ---------------------------------------------------------------------------

TSoftPageBrkObj::TSoftPageBrkObj(TStyleObj* style, int32_t y, int32_t paperY) : TBreakObj(style) {
  BreakKind = TBreakKind::SoftPage;
  Y = y;
  PaperY = paperY;
}

void TSoftPageBrkObj::Paint(TDC& dc, TPaintInfo& info) {
  if (!ShowsPageBreaks(info)) return;
  TBreakObj::Paint(dc, info);
  const int32_t y = GetY(TAnchor::MiddleLeft);
  dc.SetPen(TPenStyle::Dash, 1, ColorNavy);
  dc.MoveToL(info.ClipRect.Left, y);
  dc.LineToL(info.ClipRect.Right, y);
  dc.ClearPen();
}

// ---------------------------------------------------------------------------

THardPageBrkObj::THardPageBrkObj(TStyleObj* style, TBreakKind kind, int32_t paperY, int32_t y) : TBreakObj(style) {
  BreakKind = kind;
  PaperY = paperY;
  Y = y;
  // Here y is the top of the band, not its middle as in the base class.
  Anchor = TAnchor::TopLeft;
  Height = StyleLineHeight();
}

std::unique_ptr<TDisplayObj> THardPageBrkObj::CloneMe() const {
  return std::make_unique<THardPageBrkObj>(*this);
}

int32_t THardPageBrkObj::Layout(TDC& dc) {
  // The old height is kept for the result: going from 40 to 55 returns 15.
  const int16_t old = Height;
  Height = StyleLineHeight();
  LayoutValid = 1;
  return Height - old;
}

void THardPageBrkObj::Paint(TDC& dc, TPaintInfo& info) {
  if (!ShowsPageBreaks(info)) return;
  // The break spans the page it is painted on: its selection fill and the
  // repaints of its box then cover the caption, which a selected break
  // draws in the highlight text colour.
  Width = ClampToExtent16(info.PageWidth);
  TBreakObj::Paint(dc, info);
  const TColor color = CaptionColor(info);
  TCaptionFont font(dc, *this, PageBreakCaption, color);
  // On a page 2159 wide, a caption of 259 starts at (2159 - 259) / 2 = 950.
  DrawCaption(dc, info.ClipRect, PageBreakCaption, (info.PageWidth - font.Size.Width) / 2, GetY(TAnchor::MiddleLeft),
              font.Size, color);
}

}  // namespace tavlin
