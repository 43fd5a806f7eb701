/*
 * Draws lines, fills and text given in logical coordinates through a QPainter on an image, a PDF
 * or an SVG. Drawing maps points to whole device pixels with ToDevice and paints under an identity
 * transform; text alone sets a scaling one and resets it afterwards. A derived context prepares
 * its device, then calls Begin, and its destructor calls End while that device still exists.
 */
#include "support/painter_context.h"

#include <algorithm>
#include <cmath>

#include <QPagedPaintDevice>
#include <QPen>

#include "support/number_utils.h"

namespace tavlin {

namespace {

constexpr double MetresPerInch = 0.0254;

Qt::PenStyle QtPenStyle(TPenStyle style) {
  switch (style) {
    case TPenStyle::Dash: return Qt::DashLine;
    case TPenStyle::Dot: return Qt::DotLine;
    case TPenStyle::DashDot: return Qt::DashDotLine;
    case TPenStyle::DashDotDot: return Qt::DashDotDotLine;
    case TPenStyle::Clear: return Qt::NoPen;
    default: return Qt::SolidLine;
  }
}

}  // namespace

TPainterContext::TPainterContext(QPaintDevice* device) {
  Begin(device);
}

TPainterContext::~TPainterContext() {
  End();
}

void TPainterContext::Begin(QPaintDevice* device) {
  Device = device;
  // A null device leaves the painter inactive, and End then has nothing to do.
  if (Device) Painter.begin(Device);
}

bool TPainterContext::End() {
  // An inactive painter counts as success, so End may be called repeatedly: by Finish, by a
  // derived destructor and again by the base destructor.
  return !Painter.isActive() || Painter.end();
}

QSize TPainterContext::PixelsPerInch() const {
  if (!Device) return {};
  return {Device->logicalDpiX(), Device->logicalDpiY()};
}

bool TPainterContext::NewPage() {
  auto* paged = dynamic_cast<QPagedPaintDevice*>(Device);
  // The cast gives null for an image or an SVG, so only paged devices such as the PDF writer can
  // answer true.
  return paged && IsValid() && paged->newPage();
}

QPoint TPainterContext::ToDevice(QPoint logical) const {
  const QPointF device = LogicalToDevice(logical);
  return {RoundToInt32(device.x()), RoundToInt32(device.y())};
}

void TPainterContext::DrawLine(QPoint from, QPoint to) {
  const TPenSpec& pen = Current().Pen;
  if (pen.Style == TPenStyle::Clear) return;
  QPen qpen(ToQColor(pen.Color));
  // At a scale of 0.1 a width of 20 gives 2 pixels, while a width of 5 would give 0.5 and is
  // raised to 1.
  if (pen.Width > 0) {
    // A geometric pen: its logical width scales with x, never below a pixel.
    qpen.setWidthF(std::max(1.0, pen.Width * std::abs(MappingScale().x())));
    qpen.setCapStyle(Qt::RoundCap);
    qpen.setJoinStyle(Qt::RoundJoin);
  } else {
    qpen.setWidth(0);
  }
  // Dash patterns apply only up to logical width 1; wider pens are drawn solid.
  qpen.setStyle(pen.Width > 1 ? Qt::SolidLine : QtPenStyle(pen.Style));
  Painter.resetTransform();
  Painter.setPen(qpen);
  Painter.drawLine(ToDevice(from), ToDevice(to));
}

bool TPainterContext::DrawFill(const TLRect& logical, const QBrush& brush) {
  if (!IsValid()) return false;
  const QPoint a = ToDevice({logical.Left, logical.Top});
  const QPoint b = ToDevice({logical.Right, logical.Bottom});
  // The corners are sorted because a mapping may flip an axis. Right and bottom edges stay
  // outside: x from 10 to 15 fills columns 10 to 14, and equal edges fill nothing.
  const int left = std::min(a.x(), b.x());
  const int top = std::min(a.y(), b.y());
  Painter.resetTransform();
  Painter.fillRect(QRect(left, top, std::max(a.x(), b.x()) - left, std::max(a.y(), b.y()) - top), brush);
  return true;
}

void TPainterContext::DrawText(QPoint logical, std::string_view text) {
  const TDCStateRecord& state = Current();
  const TFontSpec& font = state.Font;
  const QString chars = font.Decode(text);
  const QPointF scale = MappingScale();
  const QPoint origin = ToDevice(logical);
  // Upright text at the logical size, whichever way the y axis runs.
  Painter.setTransform(QTransform(std::abs(scale.x()), 0, 0, std::abs(scale.y()), origin.x(), origin.y()));
  if (state.BkMode == TBkMode::Opaque)
    Painter.fillRect(QRectF(0, 0, font.TextWidth(text), font.CellHeight()), ToQColor(state.BkColor));
  Painter.setFont(font.QtFont());
  Painter.setPen(ToQColor(state.TextColor));
  // The logical point is the top left of the character cell, so the baseline lies one ascent below
  // it.
  Painter.drawText(QPointF(0, font.Ascent()), chars);
  Painter.resetTransform();
}

// ---------------------------------------------------------------------------

TImageContext::TImageContext(QSize pixels, int dotsPerInch) : Picture(pixels, QImage::Format_RGB32) {
  Picture.fill(Qt::white);
  // For 96 dots per inch, 96 / 0.0254 is about 3779.5 and is stored as 3780.
  const int dotsPerMetre = RoundToInt32(dotsPerInch / MetresPerInch);
  Picture.setDotsPerMeterX(dotsPerMetre);
  Picture.setDotsPerMeterY(dotsPerMetre);
  Begin(&Picture);
}

TImageContext::~TImageContext() {
  // Must happen here: Picture is destroyed before the base destructor runs, and the painter may
  // not outlive its device.
  End();
}

TPdfContext::TPdfContext(const QString& fileName, const QPageSize& pageSize, int dotsPerInch) : Writer(fileName) {
  Writer.setCreator(QStringLiteral("Tavlin"));
  Writer.setResolution(dotsPerInch);
  Writer.setPageSize(pageSize);
  // Without margins the device origin is the corner of the page. Layout is set before Begin so
  // that the first page already has it.
  Writer.setPageMargins(QMarginsF(0, 0, 0, 0));
  Begin(&Writer);
}

TPdfContext::~TPdfContext() {
  End();
}

TSvgContext::TSvgContext(QSize pixels, int dotsPerInch) {
  Generator.setOutputDevice(&Output);
  Generator.setSize(pixels);
  // A view box equal to the size makes one SVG unit one pixel.
  Generator.setViewBox(QRect(QPoint(0, 0), pixels));
  Generator.setResolution(dotsPerInch);
  Begin(&Generator);
}

TSvgContext::~TSvgContext() {
  End();
}

QByteArray TSvgContext::Finish() {
  // The generator completes the document only when painting ends, so the bytes are read after End;
  // nothing can be drawn afterwards.
  End();
  return Output.data();
}

}  // namespace tavlin
