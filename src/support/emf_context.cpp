/*
 * Translates the drawing calls and state-change hooks of a device context into records of a
 * metafile writer, and wraps one whole painting run into a finished metafile. Pens, fonts and
 * brushes are looked up in caches first, so a creation record comes just before the first
 * selection that needs it. Once the context is finished the hooks return without reaching the
 * writer, which would throw.
 */
#include "support/emf_context.h"

#include <algorithm>
#include <cmath>

namespace tavlin {

namespace {

constexpr double HundredthsMmPerInch = 2540;

}  // namespace

// Density is declared before Writer and so is set when Writer receives it. One bad axis replaces
// both with 96.
TEmfContext::TEmfContext(const TLRect& frame, QSize pixelsPerInch)
    : Density(pixelsPerInch.width() > 0 && pixelsPerInch.height() > 0 ? pixelsPerInch : QSize(96, 96)),
      Writer(frame, Density) {}

std::vector<uint8_t> TEmfContext::Finish() {
  Finished = true;
  return Writer.Finish();
}

uint32_t TEmfContext::PenHandle(const TPenSpec& pen) {
  const auto key = std::make_tuple(pen.Style, pen.Width, pen.Color);
  auto it = Pens.find(key);
  if (it == Pens.end()) it = Pens.emplace(key, Writer.CreatePen(pen)).first;
  return it->second;
}

// A line record holds its end alone and starts at the player's current position, which
// CurrentPointMoved records; hence from is unused.
void TEmfContext::DrawLine(QPoint from, QPoint to) {
  if (!Finished) Writer.LineTo(to);
}

bool TEmfContext::DrawFill(const TLRect& logical, const QBrush& brush) {
  if (Finished) return false;
  const TColor color = FromQColor(brush.color());
  auto it = Brushes.find(color);
  if (it == Brushes.end()) it = Brushes.emplace(color, Writer.CreateSolidBrush(color)).first;
  // Without a pen the platform fills a rectangle up to, not including, its
  // right and bottom edges: exactly a fill.
  Writer.SelectObject(it->second);
  Writer.SelectObject(StockNullPen);
  Writer.Rectangle(logical);
  // Without this the null pen would stay selected in playback and later lines would not show. The
  // brush is left as it is, since each fill selects its own.
  Writer.SelectObject(PenHandle(Current().Pen));
  return true;
}

void TEmfContext::DrawText(QPoint logical, std::string_view text) {
  if (Finished) return;
  const TFontSpec& font = Current().Font;
  const QString chars = font.Decode(text);
  const QPointF scale = MappingScale();
  // The scales are hundredths of a millimetre per logical unit: with 254 units on 96 pixels at 96
  // pixels an inch, 96 / 254 * 2540 / 96 = 10.
  Writer.ExtTextOut(logical, chars, font.CharAdvances(chars),
                    std::abs(scale.x()) * HundredthsMmPerInch / Density.width(),
                    std::abs(scale.y()) * HundredthsMmPerInch / Density.height());
}

void TEmfContext::StateSaved() {
  if (!Finished) Writer.SaveDC();
}

void TEmfContext::StateRestored(int32_t levels) {
  if (!Finished) Writer.RestoreDC(-levels);
}

void TEmfContext::MappingChanged(TMappingPart part) {
  if (Finished) return;
  switch (part) {
    case TMappingPart::Mode: Writer.SetMapMode(Current().MapMode); break;
    case TMappingPart::WindowExt: Writer.SetWindowExt(Current().WindowExt); break;
    case TMappingPart::ViewportExt: Writer.SetViewportExt(Current().ViewportExt); break;
  }
}

void TEmfContext::FontChanged() {
  if (Finished) return;
  const TFontSpec& font = Current().Font;
  auto it = std::find_if(Fonts.begin(), Fonts.end(), [&](const auto& entry) { return entry.first == font.LogFont(); });
  if (it == Fonts.end()) {
    // A negative height asks for the em height rather than the cell height.
    const uint32_t handle = Writer.CreateFont(font.LogFont(), font.DrawFace(), -font.Em(),
                                              font.IsSymbol() ? DefaultCharSet : font.LogFont().CharSet);
    it = Fonts.insert(Fonts.end(), {font.LogFont(), handle});
  }
  Writer.SelectObject(it->second);
}

void TEmfContext::PenChanged() {
  if (!Finished) Writer.SelectObject(PenHandle(Current().Pen));
}

void TEmfContext::TextColorChanged() {
  if (!Finished) Writer.SetTextColor(Current().TextColor);
}

void TEmfContext::BkModeChanged() {
  if (!Finished) Writer.SetBkMode(Current().BkMode);
}

void TEmfContext::CurrentPointMoved() {
  if (!Finished) Writer.MoveTo(Current().CurrentPoint);
}

std::vector<uint8_t> RecordMetafile(TDC& dc, const TLRect& area, const std::function<void()>& paint) {
  // Logical units are tenths of a millimetre, so an area 500 units wide gives a frame of 5000. The
  // densities are read before ResumeDraw puts the recorder in place.
  TEmfContext metafile({0, 0, (area.Right - area.Left) * 10, (area.Bottom - area.Top) * 10}, {dc.PixelsX, dc.PixelsY});
  {
    TOriginGuard origin(dc, area.Left, area.Top);
    dc.ResumeDraw(&metafile);
    TDrawEnd end(dc);
    paint();
  }
  // Runs after the inner scope has ended the bracket, so state that EndDraw still changes in the
  // context gets recorded too.
  return metafile.Finish();
}

}  // namespace tavlin
