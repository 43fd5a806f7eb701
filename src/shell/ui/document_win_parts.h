// The document window's adapters to the platform seams of its surface and
// scroller: the widget as the window a TDC draws on, and its Qt scroll
// bars as the bars a TScroller keeps in step.
//
// Outside a paint event a widget gives no paint device, so measuring
// draws on a one-pixel image at the widget's density: every layout made
// then matches what the paint event draws.
#pragma once

#include <QImage>
#include <QScrollBar>

#include "shell/ui/document_win.h"
#include "support/dc.h"
#include "support/scroller.h"

namespace tavlin {

// The action codes of the selection records the window's commands push.
inline constexpr uint8_t hkNewEquation = 2;
inline constexpr uint8_t hkCut = 13;
inline constexpr uint8_t hkPaste = 18;
inline constexpr uint8_t hkPageBreak = 25;

class TDocumentWin::TWindowSurface : public TWindowControl {
public:
  explicit TWindowSurface(TDocumentWin& window) : Window(window) {}

  uintptr_t WindowHandle() const override { return reinterpret_cast<uintptr_t>(&Window); }
  QPaintDevice* PaintDevice() override;
  // The client area: the widget without its scroll bars.
  QSize ClientSize() const override;
  void Invalidate(const std::optional<QRect>& device, bool erase) override;
  void ScrollPixels(int32_t dx, int32_t dy) override;
  void UpdateNow() override;
  QPoint ClientToScreen(QPoint client) const override { return Window.mapToGlobal(client); }

  QRect ClientRect() const { return QRect(QPoint(0, 0), ClientSize()); }

private:
  TDocumentWin& Window;
  QImage Measuring;
};

class TDocumentWin::TBar : public TScrollBarControl {
public:
  explicit TBar(QScrollBar& bar) : Bar(bar) {}

  bool IsVisible() const override { return true; }
  void SetRange(int32_t max) override;
  void SetThumb(int32_t position, bool redraw) override;

private:
  QScrollBar& Bar;
};

}  // namespace tavlin
