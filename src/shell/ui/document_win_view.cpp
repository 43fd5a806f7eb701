// The document window's painting, scrolling and caret, its view for the
// editing code, and the document's notifications.
#include <algorithm>
#include <cmath>

#include <QMenu>
#include <QPaintEvent>
#include <QResizeEvent>
#include <QTimer>
#include <QWheelEvent>

#include "display/paint_info.h"
#include "display/set_obj.h"
#include "document/doc_collection.h"
#include "document/file_use_obj.h"
#include "editing/doc_highlight.h"
#include "editing/selection_undo.h"
#include "math/expr_text.h"
#include "math/file_rules.h"
#include "math/math_obj.h"
#include "math/rule_disp_obj.h"
#include "shell/ui/document_win.h"

#include <cmath>
#include "shell/ui/document_win_parts.h"
#include "support/message_box.h"
#include "support/painter_context.h"
#include "support/text_codec.h"
#include "text/caret.h"

namespace tavlin {

namespace {

// Scroll range beyond the document on each axis, in document units.
constexpr int32_t RangeMargin = 320;
// ScrollIntoView keeps this much room round the rectangle.
constexpr int32_t FocusMargin = 30;
// Inserted and removed objects repaint this much round them.
constexpr int32_t ChangeMargin = 4;

}  // namespace

// ---------------------------------------------------------------------------
// The adapters

QPaintDevice* TDocumentWin::TWindowSurface::PaintDevice() {
  // Made on the first request and kept, so the pointer returned stays good for as long as this
  // surface lives.
  if (Measuring.isNull()) {
    Measuring = QImage(1, 1, QImage::Format_RGB32);
    constexpr double InchesPerMetre = 1 / 0.0254;
    // Qt wants dots per metre: 96 dots per inch make 96 / 0.0254 = 3779.5, rounded to 3780.
    Measuring.setDotsPerMeterX(static_cast<int>(std::lround(Window.logicalDpiX() * InchesPerMetre)));
    Measuring.setDotsPerMeterY(static_cast<int>(std::lround(Window.logicalDpiY() * InchesPerMetre)));
  }
  return &Measuring;
}

QSize TDocumentWin::TWindowSurface::ClientSize() const {
  // Works from the bars' size hints, as PlaceBars does, so the two agree on where the client area
  // ends. A bar not yet made takes no room, and a window smaller than its bars has size 0, not a
  // negative one.
  const int w = Window.width() - (Window.VBar ? Window.VBar->sizeHint().width() : 0);
  const int h = Window.height() - (Window.HBar ? Window.HBar->sizeHint().height() : 0);
  return {std::max(w, 0), std::max(h, 0)};
}

void TDocumentWin::TWindowSurface::Invalidate(const std::optional<QRect>& device, bool) {
  // Without a rectangle the whole client area is repainted. The intersection keeps the bars out of
  // it.
  Window.update(device ? device->intersected(ClientRect()) : ClientRect());
}

void TDocumentWin::TWindowSurface::ScrollPixels(int32_t dx, int32_t dy) {
  // With a rectangle given, Qt moves the pixels inside it and leaves child widgets alone; the form
  // without one would carry the scroll bars along.
  Window.scroll(dx, dy, ClientRect());
}

void TDocumentWin::TWindowSurface::UpdateNow() {
  // Repaints at once instead of waiting for the event loop, and is skipped for a hidden window.
  if (Window.isVisible()) Window.repaint(ClientRect());
}

void TDocumentWin::TBar::SetRange(int32_t max) {
  // Silences the bar, so that the scroller's own changes do not come back as if the user had made
  // them.
  const QSignalBlocker quiet(Bar);
  // The range ends one page before max, because the bar's value is the start of the visible page:
  // max 1000 with a page of 300 gives 0 to 700. A max below one page gives 0 to 0.
  Bar.setRange(0, std::max(0, max - Bar.pageStep()));
}

void TDocumentWin::TBar::SetThumb(int32_t position, bool) {
  const QSignalBlocker quiet(Bar);
  Bar.setValue(position);
}

// ---------------------------------------------------------------------------
// Painting and scrolling

void TDocumentWin::paintEvent(QPaintEvent* event) {
  // A paint event may come before the document and its highlighter exist.
  if (!Doc || !Highlighter) return;
  TPainterContext context(this);
  if (!context.IsValid()) return;
  DC->BeginDraw(&context);
  // Declared after context and so destroyed before it: the drawing ends while the painter is still
  // alive.
  TDrawEnd drawEnd(*DC);
  if (!Highlighter->IsLayoutValid()) Highlighter->Layout(*DC);
  const QRect clip = event->rect().intersected(Control->ClientRect());
  Doc->Paint(*DC, clip, *Scroll, Flags);
  // The caret is drawn in document coordinates, so the origin is set from the scroll position
  // again after the document has painted.
  SyncOrigin();
  if (!IsPreview()) CaretObj->Paint(*DC);
}

void TDocumentWin::SyncOrigin() {
  int32_t x = 0, y = 0;
  // The scroll position counts units, not pixels: position 5 with a unit of 16 is pixel 80, which
  // is then converted to document units. Code that converts between window and document has to
  // call this first.
  DC->PixelsToLogical(Scroll->XPos * Scroll->XUnit, Scroll->YPos * Scroll->YUnit, x, y);
  DC->SetOrigin(x, y);
}

void TDocumentWin::SetScrollRange() {
  int32_t x = 0, y = 0;
  // Summed in 64 bits and capped below, so that doubling a large width cannot overflow. A width of
  // 2000 gives 2 * 2000 + 320 = 4320, a height of 2000 gives 2320.
  const int64_t width = 2 * int64_t(Doc->DocWidth()) + RangeMargin;
  const int64_t height = int64_t(Doc->DocHeight()) + RangeMargin;
  DC->LogicalToPixels(static_cast<int32_t>(std::min<int64_t>(width, INT32_MAX)),
                      static_cast<int32_t>(std::min<int64_t>(height, INT32_MAX)), x, y);
  Scroll->SetRange(x, y);
  SyncOrigin();
}

void TDocumentWin::PlaceBars() {
  const int bw = VBar->sizeHint().width(), bh = HBar->sizeHint().height();
  VBar->setGeometry(width() - bw, 0, bw, std::max(0, height() - bh));
  HBar->setGeometry(0, height() - bh, std::max(0, width() - bw), bh);
  // Has to come before YPage and XPage are read for the page steps.
  Scroll->SetPageSize();
  VBar->setPageStep(std::max<int>(1, Scroll->YPage));
  HBar->setPageStep(std::max<int>(1, Scroll->XPage));
  VBar->setSingleStep(Scroll->YLine);
  HBar->setSingleStep(Scroll->XLine);
}

void TDocumentWin::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The bars go first: SetScrollRange ends in TBar::SetRange, which subtracts the page step set
  // here.
  PlaceBars();
  if (!Doc) return;
  SetScrollRange();
  Mouse->Area = {0, 0, Control->ClientSize().width(), Control->ClientSize().height()};
}

void TDocumentWin::ScrollByPixels(int32_t dx, int32_t dy) {
  // The caret is taken off before the pixels move, or its image would travel with them, and is
  // shown again once the origin matches the new position.
  HideCaret();
  Scroll->ScrollBy(dx, dy);
  SyncOrigin();
  ShowCaret();
  if (Highlighter) Highlighter->Refresh();
}

namespace {

TScrollCode CodeOf(int action) {
  switch (action) {
    case QAbstractSlider::SliderSingleStepSub: return TScrollCode::LineUp;
    case QAbstractSlider::SliderSingleStepAdd: return TScrollCode::LineDown;
    case QAbstractSlider::SliderPageStepSub: return TScrollCode::PageUp;
    case QAbstractSlider::SliderPageStepAdd: return TScrollCode::PageDown;
    // Dragging lands here, and so do the jumps to either end; for them the slider position passed
    // along says where to go.
    default: return TScrollCode::ThumbTrack;
  }
}

}  // namespace

void TDocumentWin::OnBar(Qt::Orientation bar, int action) {
  if (action == QAbstractSlider::SliderNoAction) return;
  if (Busy() || EnginesRunning()) {
    // The bar stays where the view is.
    QScrollBar& moved = bar == Qt::Vertical ? *VBar : *HBar;
    // Qt has already moved the slider position for this action but not yet the value, so setting
    // it back to the value cancels the request.
    moved.setSliderPosition(moved.value());
    return;
  }
  HideCaret();
  if (bar == Qt::Vertical)
    Scroll->VScroll(CodeOf(action), VBar->sliderPosition());
  else
    Scroll->HScroll(CodeOf(action), HBar->sliderPosition());
  SyncOrigin();
  ShowCaret();
  Highlighter->Refresh();
}

void TDocumentWin::wheelEvent(QWheelEvent* event) {
  if (Busy() || EnginesRunning()) return;
  // One notch of a common wheel is 120. The division rounds to whole steps: 240 gives 2, while 40
  // gives 0 and scrolls nothing.
  const QPoint steps = event->angleDelta() / 120;
  if (steps.isNull()) return;
  // Turning the wheel up gives a positive delta but has to lower the scroll position, hence the
  // minus. Each step moves three lines.
  ScrollByPixels(-steps.x() * Scroll->XLine * 3, -steps.y() * Scroll->YLine * 3);
  event->accept();
}

// ---------------------------------------------------------------------------
// The view of the editing code

void TDocumentWin::ScrollIntoView(const TLRect& rect) {
  TLRect wanted = rect;
  InflateLRect(wanted, FocusMargin);
  SyncOrigin();
  TLRect visible;
  const QSize client = Control->ClientSize();
  DC->DeviceRectToDoc({0, 0, client.width(), client.height()}, visible);
  // The smallest move along one axis that shows the range, or 0 if it is visible or too large to
  // fit. With a view of 0 to 1000, a range of 1100 to 1200 gives 200; with a view of 500 to 1500,
  // one of 300 to 400 gives -200.
  const auto shift = [](int32_t low, int32_t high, int32_t viewLow, int32_t viewHigh) -> int32_t {
    const bool fits = high - low <= viewHigh - viewLow;
    if (low < viewLow && fits) return low - viewLow;
    if (high > viewHigh && fits) return high - viewHigh;
    return 0;
  };
  const int32_t dx = shift(wanted.Left, wanted.Right, visible.Left, visible.Right);
  const int32_t dy = shift(wanted.Top, wanted.Bottom, visible.Top, visible.Bottom);
  if (dx == 0 && dy == 0) return;
  int32_t px = 0, py = 0;
  DC->LogicalToPixels(dx, dy, px, py);
  ScrollByPixels(px, py);
}

void TDocumentWin::InvalidateRect(const TLRect& rect) {
  SyncOrigin();
  DC->InvalidateLRect(rect, true);
}

void TDocumentWin::ShowCaret() {
  // Hiding is counted, so pairs may nest: after two HideCaret calls the first ShowCaret leaves the
  // caret hidden and the second brings it back. A surplus call cannot take the count below 0.
  if (CaretHidden > 0) --CaretHidden;
  if (CaretHidden == 0 && CaretObj) CaretObj->Update();
}

void TDocumentWin::HideCaret() {
  ++CaretHidden;
  if (CaretObj) CaretObj->HideNow();
}

void TDocumentWin::OpenChoiceList(const TSetObj& results, const TLRect& node) {
  Choices->clear();
  ChoiceResults.clear();
  for (int i = 0; i < results.Count(); ++i) {
    const auto* result = dynamic_cast<const TMathOnlyObj*>(results.At(i));
    if (!result) continue;
    // Counts the kept results, not the positions in the set: if the members at 0 and 2 qualify,
    // their items get 0 and 1. TakeChoice looks up ChoiceResults by this number.
    const int index = static_cast<int>(ChoiceResults.size());
    // Copied, because the pick comes later from the menu and must not depend on the set still
    // being there.
    ChoiceResults.push_back(TMathOnlyObj::CopyFrom(*result));
    QAction* item = Choices->addAction(FromWindows1252(PrintExpr(*ChoiceResults.back())));
    connect(item, &QAction::triggered, this, [this, index] { TakeChoice(index); });
  }
  if (ChoiceResults.empty()) return;
  SyncOrigin();
  int32_t sx = 0, sy = 0;
  // If the node has no place on the screen, the menu opens at the screen's origin.
  if (!DC->DocToScreen(node.Left, node.Bottom, sx, sy)) sx = sy = 0;
  Choices->popup(QPoint(sx, sy));
}

void TDocumentWin::TakeChoice(int index) {
  if (index < 0 || index >= static_cast<int>(ChoiceResults.size())) return;
  // The pick waits for no record: one being applied would be edited under.
  if (Busy()) {
    Beep();
    return;
  }
  // Moved out before the list is cleared, so that the result outlives it and is still there for
  // Choose.
  const TNodePtr result = std::move(ChoiceResults[static_cast<std::size_t>(index)]);
  ChoiceResults.clear();
  DC->BeginDraw();
  TDrawEnd drawEnd(*DC);
  Highlighter->Choose(*result);
  File->Modified = 1;
  FinishEdit();
}

void TDocumentWin::OpenJump(const TFileNameObj& target) {
  if (OnFrameMessage) OnFrameMessage(TWinMessage::OpenJump, File->PathNumber, &target);
}

void TDocumentWin::RefreshDetails() {
  // The calculation details window comes later; the run's steps have
  // nobody to show them yet.
}

void TDocumentWin::CaptureMouse() {
  grabMouse();
}

void TDocumentWin::ReleaseMouse() {
  releaseMouse();
}

// ---------------------------------------------------------------------------
// The document's notifications

int32_t TDocumentWin::LayoutObject(TDisplayObj& obj, TLayoutKind how) {
  DC->BeginDraw();
  TDrawEnd drawEnd(*DC);
  // Read before the layout, which may change it: growing from 40 to 55 returns 15, shrinking gives
  // a negative result.
  const int32_t old = obj.Height;
  if (how == TLayoutKind::Layout)
    obj.Layout(*DC);
  else
    obj.Invalidate(*DC, TRepaintMargin::Relayout);
  return obj.Height - old;
}

void TDocumentWin::InvalidateRange(int32_t top, int32_t bottom) {
  InvalidateRect({0, top, Doc->DocWidth(), bottom});
}

void TDocumentWin::ObjectInserted(TDisplayObj& obj) {
  TLRect box = obj.GetBounds();
  InflateLRect(box, ChangeMargin);
  InvalidateRect(box);
  // An equation with a rule marker also has to be made known to the file's rules. A duplicate is
  // just noted in DuplicateRule, and the insertion goes on.
  if (auto* equation = dynamic_cast<TMathObj*>(&obj); equation && equation->FindRuleMarker()) {
    if (File->Rules->CheckEditedRule(*equation)) DuplicateRule = true;
    // The rule's display has bounds of its own, so it is repainted separately from the equation.
    if (TDisplayObj* rule = equation->RuleDisplay()) InvalidateRect(rule->GetBounds());
  }
  if (Highlighter) Highlighter->ItemInserted(obj);
  File->Modified = 1;
}

void TDocumentWin::ObjectRemoved(TDisplayObj& obj) {
  TLRect box = obj.GetBounds();
  InflateLRect(box, ChangeMargin);
  InvalidateRect(box);
  if (auto* equation = dynamic_cast<TMathObj*>(&obj))
    if (auto* label = dynamic_cast<TRuleDispObj*>(equation->FindRuleMarker())) {
      File->Rules->RemoveRule(*label);
      InvalidateRect(label->GetBounds());
    }
  if (Highlighter) Highlighter->ItemRemoved(obj);
  File->Modified = 1;
}

void TDocumentWin::RestoreHighlight(TUndo& record) {
  auto* selection = dynamic_cast<THighlightUndo*>(&record);
  // Other kinds of undo record carry no highlight and leave the present one as it is.
  if (!selection || !selection->Highlight) return;
  Highlighter->Assign(*selection->Highlight);
}

}  // namespace tavlin
