// The device contexts that draw through QPainter: any paint device the
// shell hands in (a widget in its paint event, a printer), and the owning
// contexts for a PDF file, an image and an SVG drawing.
//
// Lines and fills are placed on device pixels the way the platform places
// them: each logical point is mapped and rounded to the device, a fill
// covers the pixels from its left/top edge up to, not including, its
// right/bottom edge. Text is drawn at the font's logical size scaled to the
// device, with the top-left of its cell at the point and the widths that
// TextExtent measures, so a line measured once lays out the same on every
// device. A context is valid only while its painter is active.
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QString>
#include <QSvgGenerator>

#include "support/dc.h"

namespace tavlin {

class TPainterContext : public TDeviceContext {
public:
  explicit TPainterContext(QPaintDevice* device);
  ~TPainterContext() override;

  bool IsValid() const override { return Painter.isActive(); }
  QSize PixelsPerInch() const override;

  // Starts the next page of a paged device (printer, PDF); false on any
  // other device or when the device refuses.
  bool NewPage();
  // Ends painting; the device then holds the finished drawing. False when
  // the device could not finish it.
  bool End();

protected:
  // For contexts that own their device: it must exist before painting
  // begins and end painting before it goes.
  TPainterContext() = default;
  void Begin(QPaintDevice* device);

  void DrawLine(QPoint from, QPoint to) override;
  bool DrawFill(const TLRect& logical, const QBrush& brush) override;
  void DrawText(QPoint logical, std::string_view text) override;

private:
  QPoint ToDevice(QPoint logical) const;

  QPaintDevice* Device = nullptr;
  QPainter Painter;
};

// An image in memory, white at the start, at the given density.
class TImageContext : public TPainterContext {
public:
  TImageContext(QSize pixels, int dotsPerInch);
  ~TImageContext() override;

  // The drawing so far; End() first for the finished one.
  const QImage& Image() const { return Picture; }

private:
  QImage Picture;
};

// A PDF file of pages of one size and no margins.
class TPdfContext : public TPainterContext {
public:
  TPdfContext(const QString& fileName, const QPageSize& pageSize, int dotsPerInch = 1200);
  ~TPdfContext() override;

private:
  QPdfWriter Writer;
};

// An SVG drawing of the given size in pixels at the given density.
class TSvgContext : public TPainterContext {
public:
  TSvgContext(QSize pixels, int dotsPerInch);
  ~TSvgContext() override;

  // Ends painting and returns the document.
  QByteArray Finish();

private:
  QBuffer Output;
  QSvgGenerator Generator;
};

}  // namespace tavlin
