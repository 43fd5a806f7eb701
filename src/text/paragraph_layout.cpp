// Runs, geometry, line breaking, painting and the mapping between
// character positions and points of a paragraph.
//
// Every width is measured run by run from the start of a line, each run in
// one piece with its own font, exactly as painting draws it, so that the
// layout, the caret and the painted text always agree.
#include <algorithm>
#include <cstdint>

#include "display/paint_info.h"
#include "styles/font_manager.h"
#include "styles/style.h"
#include "support/color_list.h"
#include "support/number_utils.h"
#include "support/units.h"
#include "text/paragraph.h"

namespace tavlin {

namespace {

// A column's text may not start further right than this short of its
// right margin.
constexpr int32_t MinColumn = 508;
// The bullet hangs at least this far (twips) left of the text.
constexpr int32_t BulletHang = -144;

constexpr char BulletChar = '\x95';
constexpr char SpaceDot = '\xB7';
constexpr char ParagraphMark = '\xB6';

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

int32_t TwipsToUnits(int32_t twips) {
  return PointsToLogical(twips / static_cast<double>(TwipsPerPoint));
}

// The end of the next piece to measure: one character on, then on to the
// next blank or the end.
int32_t PieceEnd(const std::string& text, int32_t scan) {
  // In "ab cd" the pieces end at 2 and 5: a blank opens the next piece. At least one character is
  // always taken, which keeps Layout's loop moving.
  const auto length = static_cast<int32_t>(text.size());
  ++scan;
  while (scan < length && !IsBlank(text[scan])) ++scan;
  return scan;
}

// The break before scan: the nearest blank after lineStart, the first of
// its run when it is a run of spaces; -1 when there is none.
int32_t BreakBefore(const std::string& text, int32_t lineStart, int32_t scan) {
  // For "ab  cd" with scan at 6 it goes back to 3 and then to 2, so both spaces fall into the
  // break. A blank at lineStart doesn't count, as a break there would leave an empty line.
  int32_t i = scan - 1;
  while (i > lineStart && !IsBlank(text[i])) --i;
  if (i <= lineStart) return -1;
  if (text[i] == ' ')
    while (i - 1 > lineStart && text[i - 1] == ' ') --i;
  return i > lineStart ? i : -1;
}

int32_t ClampToInt32(int64_t x) {
  return static_cast<int32_t>(std::clamp<int64_t>(x, INT32_MIN, INT32_MAX));
}

bool BlanksToEnd(const std::string& text, int32_t from) {
  return std::all_of(text.begin() + from, text.end(), IsBlank);
}

}  // namespace

// Measures the characters of one line from its start, run by run; asked
// for ends that never go back, it measures each character only once, the
// run so far adding up to what the run measures in one piece. The run's
// font stays selected from its first measure until the run ends or Release
// (the surface keeps one font to restore, so no other meter may select one
// meanwhile).
class TParagraphObj::TSpanMeter {
public:
  TSpanMeter(const TParagraphObj& para, TDC& dc, int32_t x, int32_t from)
      : Para(para), DC(dc), RunX(x), RunStart(from), RunEnd(from), MeasuredTo(from) {}
  ~TSpanMeter() { Release(); }
  TSpanMeter(const TSpanMeter&) = delete;
  TSpanMeter& operator=(const TSpanMeter&) = delete;

  int32_t RightAt(int32_t to) {
    if (to <= RunStart) return RunX;
    for (;;) {
      if (RunEnd == RunStart) {
        Release();
        Bits = Para.RunBits(RunStart, Para.TextLength(), AllKinds, RunEnd);
        Sum = 0;
        MeasuredTo = RunStart;
      }
      if (to <= RunEnd) break;
      RunX = Measure(RunEnd);
      RunStart = RunEnd;
    }
    return Measure(to);
  }

  // The surface's font is its own again.
  void Release() {
    if (FontHeld) DC.ClearFont();
    FontHeld = false;
  }

private:
  // The right edge of the run's characters before to.
  int32_t Measure(int32_t to) {
    if (Bits & KindBit(akTab)) return Para.RunWidth(DC, RunX, Bits, to - RunStart, nullptr);
    if (to < MeasuredTo) {
      Sum = 0;
      MeasuredTo = RunStart;
    }
    if (!FontHeld) Para.SelectRunFont(DC, Bits, false);
    const int32_t width = DC.ExtendTextWidthL(Sum, Para.GetText().data() + MeasuredTo, to - MeasuredTo);
    // Without a face nothing was selected: the surface goes back to the
    // font it restores after every piece.
    FontHeld = Para.Face || (Para.Style && Para.Style->FontCache);
    if (!FontHeld) DC.ClearFont();
    MeasuredTo = to;
    return ClampToInt32(int64_t(RunX) + width);
  }

  const TParagraphObj& Para;
  TDC& DC;
  int32_t RunX;
  int32_t RunStart;
  int32_t RunEnd;
  // The run's characters before MeasuredTo added up to Sum.
  int32_t MeasuredTo;
  double Sum = 0;
  uint16_t Bits = 0;
  bool FontHeld = false;
};

// ---------------------------------------------------------------------------
// Runs and fonts

uint16_t TParagraphObj::RunBits(int32_t p, int32_t limit, uint16_t mask, int32_t& runEnd) const {
  // A run ends where a range over p ends or where the next range begins.
  int32_t d = limit - p;
  // With p at 2, bold over 0..5 and a jump over 4..8, bold limits the run to three characters and
  // the jump's start to two: runEnd is 4 and only the bold bit is set.
  uint16_t bits = 0;
  auto take = [&](const TAttrObj& attr) {
    if (attr.Contains(p)) {
      d = std::min(d, attr.End() - p);
      bits |= KindBit(attr.Kind);
    } else if (attr.Start > p) {
      d = std::min(d, attr.Start - p);
    }
  };
  for (TObject* item : *Attrs) {
    const auto* attr = static_cast<const TAttrObj*>(item);
    if (mask & KindBit(attr->Kind)) take(*attr);
  }
  if ((mask & KindBit(akLine)) && !LineList.empty()) {
    // The lines are in text order: only the one over p and the next count.
    auto next = std::upper_bound(LineList.begin(), LineList.end(), p,
                                 [](int32_t pos, const auto& line) { return pos < line->Start; });
    // This line may already have ended before p. Then akLine stays unset, which tells Paint that p
    // lies in the blanks of a line break.
    if (next != LineList.begin()) take(**std::prev(next));
    if (next != LineList.end()) take(**next);
  }
  runEnd = p + d;
  return bits;
}

uint16_t TParagraphObj::NextRun(int32_t& p, int32_t& runStart, uint8_t kind) const {
  runStart = p;
  if (p >= TextLength()) return 0;
  const uint16_t mask = kind == akAny ? AllKinds : kind <= akJump ? KindBit(kind) : 0;
  // p is passed both by value and as the output, so RunBits works from the old position while the
  // caller's p moves to the run's end.
  const uint16_t bits = RunBits(p, TextLength(), mask, p);
  return bits;
}

void TParagraphObj::SelectRunFont(TDC& dc, uint16_t bits, bool zoomed) const {
  THandleList* face = Face ? Face : Style ? Style->FontCache : nullptr;
  if (!face) return;
  const int32_t height = zoomed ? RoundToInt32(FontHeight * static_cast<long double>(dc.Zoom)) : FontHeight;
  const TColor color = bits & KindBit(akSelection) ? ColorList->HighlightTextColor
                       : bits & KindBit(akJump)    ? ColorList->JumpColor
                                                   : ColorList->TextColor;
  dc.SetFont(face->GetFont(height, 0, EffectiveFlags(bits)), color);
}

int32_t TParagraphObj::RunWidth(TDC& dc, int32_t x, uint16_t bits, int32_t count, const char* text) const {
  if (bits & KindBit(akTab)) return TTabCtrlObj::TabStop(TabCtrl, LeftMargin, x + 1, count);
  TLSize size;
  dc.GetTextExtentL(text, count, size);
  return ClampToInt32(int64_t(x) + size.Width);
}

// ---------------------------------------------------------------------------
// Geometry

int32_t TParagraphObj::LineHeight() const {
  return std::max(1, TwipsToUnits(Format.GetLineSpacing()));
}

int32_t TParagraphObj::TextTop() const {
  return GetY(TAnchor::TopLeft) + TwipsToUnits(Format.GetSpaceBefore());
}

int32_t TParagraphObj::TextBottom() const {
  return GetY(TAnchor::BottomLeft) - TwipsToUnits(Format.GetSpaceAfter());
}

int32_t TParagraphObj::ClampX(int32_t x) const {
  if (x < LeftMargin) return LeftMargin;
  if (x > RightMargin - MinColumn) return RightMargin - MinColumn;
  return x;
}

int32_t TParagraphObj::TextLeft() const {
  return ClampX(X + TwipsToUnits(Format.GetLeftIndent()));
}

// With a bullet the first-line indent places the bullet instead (see BulletX), and the text starts
// level with the other lines.
int32_t TParagraphObj::FirstLeft() const {
  if (Bulleted()) return TextLeft();
  return ClampX(X + TwipsToUnits(int32_t(Format.GetLeftIndent()) + Format.GetFirstIndent()));
}

// A first indent of -360 is used as it is, while 0 gives way to -144.
int32_t TParagraphObj::BulletX() const {
  return TextLeft() + TwipsToUnits(std::min<int32_t>(Format.GetFirstIndent(), BulletHang));
}

int32_t TParagraphObj::TextRight() const {
  return RightMargin - TwipsToUnits(Format.GetRightIndent());
}

int32_t TParagraphObj::AlignedX(int32_t lineX, int32_t width) const {
  switch (Format.GetAlignment()) {
    case AlignRight: return TextRight() - width;
    case AlignCentre: return (TextRight() + TextLeft()) / 2 - width / 2;
    default: return lineX;
  }
}

int32_t TParagraphObj::LineLeftOf(int n, int32_t width, bool rightEnd) const {
  const int32_t left = n == 1 ? FirstLeft() : TextLeft();
  switch (Format.GetAlignment()) {
    case AlignLeft: return rightEnd ? left + width : left;
    case AlignRight: return rightEnd ? TextRight() : TextRight() - width;
    case AlignCentre: {
      const int32_t centre = (TextRight() + TextLeft()) / 2;
      return rightEnd ? centre + width / 2 : centre - width / 2;
    }
    default: return left;
  }
}

int32_t TParagraphObj::LineLeft(int n, bool rightEnd) const {
  const auto lines = Lines();
  const int32_t width = n >= 1 && n <= static_cast<int>(lines.size()) ? lines[n - 1]->Width() : 0;
  return LineLeftOf(n, width, rightEnd);
}

// The pointers are borrowed from LineList and die when Layout or AdjustRanges drops the lines.
std::vector<const TAttrLineObj*> TParagraphObj::Lines() const {
  std::vector<const TAttrLineObj*> lines;
  lines.reserve(LineList.size());
  for (const auto& line : LineList) lines.push_back(line.get());
  return lines;
}

int TParagraphObj::LineOf(const std::vector<const TAttrLineObj*>& lines, int32_t pos) {
  // In text order the ends increase too.
  auto found = std::lower_bound(lines.begin(), lines.end(), pos, [](auto* line, int32_t p) { return line->End() < p; });
  return found == lines.end() ? -1 : static_cast<int>(found - lines.begin());
}

TLRect TParagraphObj::GetBounds() {
  int32_t left = std::min({X, TextLeft(), Bulleted() ? BulletX() : FirstLeft()});
  int32_t right = left;
  const auto lines = Lines();
  for (std::size_t i = 0; i < lines.size(); ++i)
    right = std::max(right, LineLeftOf(static_cast<int>(i) + 1, lines[i]->Width(), true));
  Bounds = {left, GetY(TAnchor::TopLeft), right, GetY(TAnchor::BottomRight)};
  return Bounds;
}

bool TParagraphObj::IntersectsRect(const TLRect& r) {
  const int32_t top = GetY(TAnchor::TopLeft);
  for (const TAttrLineObj* line : Lines()) {
    const TLRect moved{line->Rect.Left, line->Rect.Top + top, line->Rect.Right, line->Rect.Bottom + top};
    if (LRectsOverlap(r, moved)) return true;
  }
  return false;
}

// ---------------------------------------------------------------------------
// Layout

void TParagraphObj::AddLine(int32_t start, int32_t end, int32_t x, int32_t width, int32_t top) {
  const TLRect rect{x, top, RoundToInt32(int64_t(x) + width), RoundToInt32(int64_t(top) + LineHeight())};
  LineList.push_back(std::make_unique<TAttrLineObj>(AttrPos(start), AttrPos(end - start), rect));
}

int32_t TParagraphObj::Layout(TDC& dc) {
  if (LayoutValid) return 0;
  const int32_t oldHeight = Height;
  LineList.clear();
  const std::string& text = GetText();
  const int32_t length = TextLength();
  const int32_t lineHeight = LineHeight();
  const int32_t right = TextRight();
  int64_t height = TwipsToUnits(Format.GetSpaceBefore());
  int64_t width = 0;

  int32_t lineStart = 0;
  int32_t lineX = FirstLeft();
  while (lineStart < length) {
    TSpanMeter meter(*this, dc, lineX, lineStart);
    int32_t scan = lineStart;
    int32_t lineEnd = length;
    int32_t nextStart = length;
    // The end of the last piece that fitted and its right edge: where a
    // line breaks after one blank.
    int32_t fitted = lineStart;
    int32_t fittedX = lineX;
    for (;;) {
      scan = PieceEnd(text, scan);
      const int32_t scanX = meter.RightAt(scan);
      if (scanX > right) {
        int32_t b = BreakBefore(text, lineStart, scan);
        if (b < 0) {
          // A word longer than the line stays whole and overflows it.
          b = scan;
          while (b < length && !IsBlank(text[b])) ++b;
        }
        // Blanks typed past the margin at the end hang in the last line,
        // where the caret after them can stand.
        if (!BlanksToEnd(text, b)) {
          lineEnd = b;
          nextStart = b;
          if (text[nextStart] == '\t') ++nextStart;
          while (nextStart < length && text[nextStart] == ' ') ++nextStart;
        }
        break;
      }
      if (scan >= length) break;
      fitted = scan;
      fittedX = scanX;
    }
    int32_t endX = fittedX;
    if (lineEnd >= scan) {
      endX = meter.RightAt(lineEnd);
    } else if (lineEnd != fitted) {
      meter.Release();
      endX = TSpanMeter(*this, dc, lineX, lineStart).RightAt(lineEnd);
    }
    const int32_t lineWidth = endX - lineX;
    AddLine(lineStart, lineEnd, AlignedX(lineX, lineWidth), lineWidth,
            static_cast<int32_t>(std::clamp<int64_t>(height, INT32_MIN, INT32_MAX)));
    const int64_t reach = int64_t(lineX) + lineWidth - X;
    if (reach > width) width = reach + 1;
    height += lineHeight;
    lineStart = nextStart;
    lineX = TextLeft();
  }
  height += TwipsToUnits(Format.GetSpaceAfter());
  if (height > INT16_MAX || width > INT16_MAX) Diagnostic("TParagraphObj.Layout - Extent clamped to the 16-bit range");
  Height = static_cast<int16_t>(std::min<int64_t>(height, INT16_MAX));
  Width = static_cast<int16_t>(std::min<int64_t>(width, INT16_MAX));
  LayoutValid = 1;
  return Height - oldHeight;
}

// ---------------------------------------------------------------------------
// Painting

void TParagraphObj::PaintTabMarks(TDC& dc, int32_t left, int32_t top, int32_t count) const {
  // An arrow half the font size long pointing at a stroke a quarter of it
  // high: the classic tab mark.
  const int32_t size = std::max(8, RoundToInt32(FontHeight * static_cast<long double>(dc.Zoom)));
  const int32_t shaft = size / 2;
  const int32_t head = size / 6;
  const int32_t stroke = size / 4;
  const int32_t y = top + size / 2;
  dc.SetPen(TPenStyle::Solid, 1, ColorList->TextColor);
  int32_t x = left;
  for (int32_t i = 0; i < count; ++i) {
    const int32_t stop = TTabCtrlObj::TabStop(TabCtrl, LeftMargin, x + 1, 1);
    const int32_t tip = (x + stop) / 2 + shaft / 2;
    dc.MoveToL(tip - shaft, y);
    dc.LineToL(tip, y);
    dc.MoveToL(tip - head, y - head);
    dc.LineToL(tip, y);
    dc.LineToL(tip - head, y + head);
    dc.MoveToL(tip, y - stroke / 2);
    dc.LineToL(tip, y + stroke / 2);
    x = stop;
  }
  dc.ClearPen();
}

// The caller must have selected the run's font, as Paint does. Each dot's place is measured
// through the text from the run's start, so it falls in the middle of the painted space.
void TParagraphObj::PaintSpaceDots(TDC& dc, int32_t left, int32_t top, int32_t runStart, int32_t count) const {
  const char* text = GetText().data();
  TLSize space;
  TLSize dot;
  dc.GetTextExtentL(" ", 1, space);
  dc.GetTextExtentL(&SpaceDot, 1, dot);
  for (int32_t i = 0; i < count; ++i) {
    if (text[runStart + i] != ' ') continue;
    TLSize before;
    dc.GetTextExtentL(text + runStart, i, before);
    dc.TextOutL(left + before.Width + (space.Width - dot.Width) / 2, top, 1, &SpaceDot);
  }
}

void TParagraphObj::Paint(TDC& dc, TPaintInfo& info) {
  // The selection is painted run by run, never as the whole box.
  if (!LayoutValid && dc.State != TDC::StateRecording) Layout(dc);
  // No layout is made while recording, so a paragraph without a valid one paints nothing then.
  if (!LayoutValid) return;
  GetBounds();
  const auto lines = Lines();
  const char* text = GetText().data();
  const int32_t length = TextLength();
  const int32_t lineHeight = LineHeight();
  const bool marks = (info.Options & poFormatMarks) != 0;
  auto leftOf = [&](std::size_t line) {
    return LineLeftOf(static_cast<int>(line) + 1, line < lines.size() ? lines[line]->Width() : 0, false);
  };

  std::size_t line = 0;
  int32_t left = leftOf(0);
  int32_t top = TextTop();
  int32_t bottom = top + lineHeight;
  if (Bulleted()) {
    SelectRunFont(dc, 0, true);
    dc.TextOutL(BulletX(), top, 1, &BulletChar);
    dc.ClearFont();
  }
  int32_t p = 0;
  bool inLine = true;
  while (p < length && info.ClipRect.Bottom >= top) {
    int32_t runStart = 0;
    const uint16_t bits = NextRun(p, runStart, akAny);
    const int32_t count = p - runStart;
    if (!(bits & KindBit(akLine))) {
      // The blanks where the line was broken: on to the next line, once.
      if (inLine) {
        // A break can hold several runs, say bold and plain blanks; the flag makes them count as
        // one step to the next line.
        inLine = false;
        left = leftOf(++line);
        top = bottom;
        bottom += lineHeight;
      }
      continue;
    }
    inLine = true;
    SelectRunFont(dc, bits, false);
    // The right edge is needed even for runs that are not painted, since the next run starts
    // there. It is measured unzoomed, as in Layout; the zoomed font is selected only for drawing.
    const int32_t right = RunWidth(dc, left, bits, count, text + runStart);
    dc.ClearFont();
    const TLRect rect{left, top, right, bottom};
    // In band mode a line is drawn only when it fits the band from top to bottom, so none is cut
    // in two.
    const bool inBand = !(info.Options & poBandOnly) || (top >= info.BandTop && bottom <= info.BandBottom);
    if (inBand && LRectsOverlap(rect, info.ClipRect)) {
      SelectRunFont(dc, bits, true);
      if (bits & KindBit(akSelection)) dc.FillLRect(rect, BrushList->SelectionBrush());
      if (bits & KindBit(akTab)) {
        if (marks) PaintTabMarks(dc, left, top, count);
      } else {
        dc.TextOutL(left, top, count, text + runStart);
        if (marks) PaintSpaceDots(dc, left, top, runStart, count);
      }
      dc.ClearFont();
    }
    left = right;
  }
  if (p >= length && marks) {
    SelectRunFont(dc, 0, true);
    dc.TextOutL(left, top, 1, &ParagraphMark);
    dc.ClearFont();
  }
}

// ---------------------------------------------------------------------------
// Positions and points

void TParagraphObj::PointOf(TDC& dc, const std::vector<const TAttrLineObj*>& lines, int line, int32_t pos, int32_t& x,
                            int32_t& y) const {
  const TAttrLineObj& l = *lines[line];
  y = TextTop() + line * LineHeight();
  x = LineLeftOf(line + 1, l.Width(), false);
  if (pos > l.Start) x = TSpanMeter(*this, dc, x, l.Start).RightAt(std::min(pos, l.End()));
}

void TParagraphObj::LocationOf(TDC& dc, int32_t pos, int32_t& x, int32_t& y) {
  if (IsEmpty()) return;
  Layout(dc);
  const auto lines = Lines();
  const int line = LineOf(lines, pos);
  if (line < 0) throw ETextException("Text error in TParagraphObj.LocationOf");
  PointOf(dc, lines, line, pos, x, y);
}

int32_t TParagraphObj::CharAt(TDC& dc, int32_t& x, int32_t& y) {
  Layout(dc);
  const int32_t top = TextTop();
  // Above or below the text, its start or end is returned and x and y stay as they are; on a line
  // both are moved to the character edge and line top found.
  if (y < top) return 0;
  if (y >= TextBottom()) return TextLength();
  const int32_t lineHeight = LineHeight();
  const auto lines = Lines();
  const int64_t k = (int64_t(y) - top) / lineHeight;
  if (k >= static_cast<int64_t>(lines.size())) throw ETextException("TParagraphObj.CharAt - Line error");
  const TAttrLineObj& line = *lines[k];
  const int32_t lineLeft = LineLeftOf(static_cast<int>(k) + 1, line.Width(), false);
  const int32_t limit = std::max(lineLeft, std::min(x, TextRight()));
  TSpanMeter meter(*this, dc, lineLeft, line.Start);
  int32_t pos = line.Start;
  int32_t edge = lineLeft;
  while (pos < line.End()) {
    const int32_t next = meter.RightAt(pos + 1);
    // For a character from 100 to 110, a limit of 104 stays in front of it and 105 goes behind it.
    if (next >= limit) {
      // Nearer the left edge of the character: before it; a tie goes right.
      if (next == limit || limit - edge >= next - limit) {
        ++pos;
        edge = next;
      }
      break;
    }
    edge = next;
    ++pos;
  }
  x = edge;
  y = static_cast<int32_t>(top + k * lineHeight);
  return pos;
}

bool TParagraphObj::LineTop(int32_t y, TWhichLine which, int32_t& top) const {
  const int32_t t = TextTop();
  const int32_t h = LineHeight();
  const int32_t boxTop = GetY(TAnchor::TopLeft);
  const int32_t boxBottom = GetY(TAnchor::BottomLeft);
  const int32_t textBottom = TextBottom();
  const int32_t k = static_cast<int32_t>((int64_t(y) - t) / h);
  switch (which) {
    case TWhichLine::Above:
      if (y <= t || y >= boxBottom) return false;
      top = y >= textBottom ? textBottom - h : t + (k - 1) * h;
      return true;
    case TWhichLine::Below:
      if (y < boxTop || y >= textBottom - h) return false;
      top = y < t ? t : t + (k + 1) * h;
      return true;
    case TWhichLine::At:
      if (y < boxTop || y >= boxBottom) return false;
      top = y < textBottom ? t + k * h : textBottom - h;
      return true;
    default: return false;
  }
}

int32_t TParagraphObj::LeftAt(int32_t y) const {
  return y < TextTop() + LineHeight() ? FirstLeft() : TextLeft();
}

bool TParagraphObj::PointInSelection(TDC& dc, int32_t x, int32_t y) {
  const TAttrObj* selection = Selection();
  if (!selection) return false;
  Layout(dc);
  const auto lines = Lines();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const TAttrLineObj& line = *lines[i];
    if (!(selection->Start < line.End() && line.Start < selection->End())) continue;
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // Both points lie on the same line, so its selected part is one rectangle from x1 to x2, and
    // y1 serves for both.
    PointOf(dc, lines, static_cast<int>(i), std::max(selection->Start, line.Start), x1, y1);
    PointOf(dc, lines, static_cast<int>(i), std::min(selection->End(), line.End()), x2, y2);
    if (PtInLRect(x, y, TLRect{x1, y1, x2, y1 + LineHeight()})) return true;
  }
  return false;
}

// ---------------------------------------------------------------------------
// Repainting

int32_t TParagraphObj::InvalidateChanged(TDC& dc, int32_t margin) {
  if (!LayoutValid) {
    TLRect old = Bounds;
    InflateLRect(old, margin);
    dc.InvalidateLRect(old, true);
    const int32_t change = Layout(dc);
    TLRect now = GetBounds();
    InflateLRect(now, margin);
    dc.InvalidateLRect(now, true);
    // The whole box is repainted, changed ranges with it.
    Repaint.reset();
    return change;
  }
  if (!Repaint) return 0;
  const std::unique_ptr<TAttrListObj> ranges = std::move(Repaint);
  const auto lines = Lines();
  const int32_t length = TextLength();
  for (TObject* item : *ranges) {
    const auto* range = static_cast<const TAttrObj*>(item);
    const int32_t start = std::max<int32_t>(0, range->Start);
    const int32_t end = std::min(range->End(), length);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const TAttrLineObj& line = *lines[i];
      const int32_t a = std::max<int32_t>(start, line.Start);
      const int32_t b = std::min(end, line.End());
      if (a >= b) continue;
      // A run that starts or ends at the range places the glyphs after
      // it on the line anew: the line repaints to its right end.
      int32_t x1 = 0, y1 = 0;
      PointOf(dc, lines, static_cast<int>(i), a, x1, y1);
      const int32_t x2 = LineLeftOf(static_cast<int>(i) + 1, line.Width(), true);
      TLRect rect{x1, y1, std::max(x1, x2), y1 + LineHeight()};
      InflateLRect(rect, TRepaintMargin::Text);
      dc.InvalidateLRect(rect, true);
    }
  }
  return 0;
}

bool TParagraphObj::TrackSelection(TDC& dc, TLPoint p, TLPoint q, TSelKind mode) {
  if (mode == TSelKind::Equation) {
    Deselect();
  } else {
    const int32_t anchor = CharAt(dc, p.X, p.Y);
    const int32_t caret = CharAt(dc, q.X, q.Y);
    SetSelection(anchor, caret);
  }
  InvalidateChanged(dc, TRepaintMargin::Text);
  return IsSelected();
}

}  // namespace tavlin
