/*
 * Draws and measures on an attached device context and converts between document, logical and
 * device units. TDeviceContext keeps the drawing state and a stack of saved copies, and calls a
 * hook after a change so that a subclass can follow. TDC adds the zoom, the origin and the pixel
 * scales. BeginDraw or ResumeDraw attaches a context and sets its mapping, drawing calls then turn
 * document positions into logical ones, and EndDraw undoes the bracket; brackets nest and must be
 * paired. Pixel conversions also work outside a bracket, because EnsureMapping opens a short one
 * when no scale has been measured.
 */
#include "support/dc.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "persist/errors.h"
#include "support/number_utils.h"
#include "support/painter_context.h"

namespace tavlin {

namespace {

// The density assumed while no device could be measured: the screen's.
constexpr int16_t FallbackPixelsPerInch = 96;

int32_t Saturate32(int64_t v) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

bool FitsLogical(int64_t v) {
  return v >= -MaxLogical && v <= MaxLogical;
}

// The result is at least 1, so ApplyMapping can divide by it. A density of zero or less gives the
// fallback, and one above 32767 is capped to fit 16 bits.
int16_t PixelsPerInchOf(int v) {
  return v > 0 ? static_cast<int16_t>(std::min(v, int(std::numeric_limits<int16_t>::max()))) : FallbackPixelsPerInch;
}

}  // namespace

// ---------------------------------------------------------------------------
// TDeviceContext

int32_t TDeviceContext::SaveState() {
  Saved.push_back(State);
  StateSaved();
  return SavedStates();
}

// Ids count from 1, and negative ones count back from the latest: with three states saved, -1
// means 3 and -3 means 1. Zero and ids out of range are refused. Restoring a state also discards
// it and those saved after it, so with three saved, id 2 leaves one and StateRestored is told 2.
bool TDeviceContext::RestoreState(int32_t id) {
  const int32_t count = SavedStates();
  if (id < 0) id = count + 1 + id;
  if (id < 1 || id > count) return false;
  State = Saved[static_cast<std::size_t>(id - 1)];
  Saved.resize(static_cast<std::size_t>(id - 1));
  StateRestored(count - id + 1);
  return true;
}

void TDeviceContext::SetMapMode(TMapMode mode) {
  if (mode < TMapMode::Text || mode > TMapMode::Anisotropic) return;
  State.MapMode = mode;
  MappingChanged(TMappingPart::Mode);
}

// The platform refuses empty extents; so do we.
void TDeviceContext::SetWindowExt(QSize extent) {
  if (extent.width() == 0 || extent.height() == 0) return;
  State.WindowExt = extent;
  MappingChanged(TMappingPart::WindowExt);
}

void TDeviceContext::SetViewportExt(QSize extent) {
  if (extent.width() == 0 || extent.height() == 0) return;
  State.ViewportExt = extent;
  MappingChanged(TMappingPart::ViewportExt);
}

// Gives device pixels per logical unit on each axis. The metric, English and twips modes have y
// running upwards, hence the negative y scale: at 96 pixels per inch, 1440 twips give 96 pixels
// across but -96 down.
QPointF TDeviceContext::MappingScale() const {
  const QSize ppi = PixelsPerInch();
  const double dx = ppi.width() > 0 ? ppi.width() : FallbackPixelsPerInch;
  const double dy = ppi.height() > 0 ? ppi.height() : FallbackPixelsPerInch;
  switch (State.MapMode) {
    case TMapMode::LoMetric: return {dx / 254, -dy / 254};
    case TMapMode::HiMetric: return {dx / 2540, -dy / 2540};
    case TMapMode::LoEnglish: return {dx / 100, -dy / 100};
    case TMapMode::HiEnglish: return {dx / 1000, -dy / 1000};
    case TMapMode::Twips: return {dx / 1440, -dy / 1440};
    case TMapMode::Isotropic:
    case TMapMode::Anisotropic: {
      double sx = double(State.ViewportExt.width()) / State.WindowExt.width();
      double sy = double(State.ViewportExt.height()) / State.WindowExt.height();
      if (State.MapMode == TMapMode::Isotropic) {
        // Isotropic mode uses the smaller magnitude on both axes, and copysign keeps each axis's
        // own direction: scales of 2 and -0.5 become 0.5 and -0.5.
        const double m = std::min(std::abs(sx), std::abs(sy));
        sx = std::copysign(m, sx);
        sy = std::copysign(m, sy);
      }
      return {sx, sy};
    }
    default: return {1, 1};
  }
}

QPointF TDeviceContext::DeviceToLogical(QPointF device) const {
  const QPointF s = MappingScale();
  return {device.x() / s.x(), device.y() / s.y()};
}

QPointF TDeviceContext::LogicalToDevice(QPointF logical) const {
  const QPointF s = MappingScale();
  return {logical.x() * s.x(), logical.y() * s.y()};
}

// The selectors share one order: the new value is in State before the hook runs, so a subclass
// reads the current one there, and the previous value is returned for the caller to put back.
TFontSpec TDeviceContext::SelectFont(const TFontSpec& font) {
  TFontSpec old = std::exchange(State.Font, font);
  FontChanged();
  return old;
}

TPenSpec TDeviceContext::SelectPen(const TPenSpec& pen) {
  const TPenSpec old = std::exchange(State.Pen, pen);
  PenChanged();
  return old;
}

TColor TDeviceContext::SetTextColor(TColor color) {
  const TColor old = std::exchange(State.TextColor, color);
  TextColorChanged();
  return old;
}

TBkMode TDeviceContext::SetBkMode(TBkMode mode) {
  // An unknown mode leaves the state alone and calls no hook; the caller gets TBkMode{0} in place
  // of a previous mode.
  if (mode != TBkMode::Transparent && mode != TBkMode::Opaque) return TBkMode{0};
  const TBkMode old = std::exchange(State.BkMode, mode);
  BkModeChanged();
  return old;
}

void TDeviceContext::MoveTo(QPoint logical) {
  State.CurrentPoint = logical;
  CurrentPointMoved();
}

void TDeviceContext::LineTo(QPoint logical) {
  DrawLine(State.CurrentPoint, logical);
  // Moving the current point to the end lets calls chain, which FrameLRect relies on to draw its
  // four sides.
  State.CurrentPoint = logical;
}

bool TDeviceContext::FillRect(const TLRect& logical, const QBrush& brush) {
  return DrawFill(logical, brush);
}

void TDeviceContext::TextOut(QPoint logical, std::string_view text) {
  DrawText(logical, text);
}

TLSize TDeviceContext::TextExtent(std::string_view text) {
  return MeasureText(text);
}

TLSize TDeviceContext::MeasureText(std::string_view text) {
  return {State.Font.TextWidth(text), State.Font.CellHeight()};
}

// The caller's sum carries the unrounded width from piece to piece, and only the returned figure
// is rounded. Two pieces of 3.4 thus give 7, where rounding each one first would give 6.
int32_t TDeviceContext::MeasureMore(double& sum, std::string_view more) {
  State.Font.AddAdvances(sum, more);
  return RoundToInt32(sum);
}

TLTextMetrics TDeviceContext::MeasureMetrics() {
  const TFontSpec& font = State.Font;
  return {font.AverageCharWidth(), font.Em(), font.CellHeight(), RoundToInt32(font.Ascent())};
}

// ---------------------------------------------------------------------------
// TDC: brackets and mapping

TDC::TDC(TWindowControl* control) : Control(control) {}

// One EndDraw closes only the innermost bracket, so the loop runs until the outermost has let go
// of its context.
TDC::~TDC() {
  while (HasDC()) EndDraw();
}

uintptr_t TDC::GetHandle() const {
  if (!Control) throw Exception("TDC.GetHandle error");
  return Control->WindowHandle();
}

TDeviceContext* TDC::GetDC() {
  if (Handle || !Control) return Handle;
  QPaintDevice* device = Control->PaintDevice();
  if (!device) return nullptr;
  // The new context stays in a local until it proves valid, so a failed attempt leaves WindowDC
  // and Handle as they were. OwnDC then tells EndDraw to release it.
  auto context = std::make_unique<TPainterContext>(device);
  if (!context->IsValid()) return nullptr;
  WindowDC = std::move(context);
  Handle = WindowDC.get();
  OwnDC = true;
  return Handle;
}

void TDC::BeginDraw(TDeviceContext* dc) {
  StartDraw(dc, true, StateDrawing);
}

// Attaches a context without saving its state, so changes made in this bracket remain on it after
// EndDraw. The recording state also makes the text measuring methods return without a result, as
// they require StateDrawing.
void TDC::ResumeDraw(TDeviceContext* dc) {
  StartDraw(dc, false, StateRecording);
}

void TDC::StartDraw(TDeviceContext* dc, bool saveState, uint8_t state) {
  const bool given = dc && dc->IsValid();
  if (Handle) {
    // An inner bracket: keep what the outer one needs to carry on, and draw
    // on the given context or else on the one already attached.
    Outer.push_back({Handle, OwnDC, SavedState, State, std::move(OldFont), OldPen, Pen, XPerPixel, YPerPixel, PixelsX,
                     PixelsY, MappingSet});
    // Moving from an optional leaves it engaged, so without this reset ClearFont in the inner
    // bracket would select a moved-from font.
    OldFont.reset();
    OldPen.reset();
    Pen.reset();
    ++Nesting;
    if (given) Handle = dc;
    OwnDC = false;
  } else if (given) {
    Handle = dc;
    OwnDC = false;
  } else {
    GetDC();
  }
  State = state;
  // SavedState stays 0 when nothing was saved or no context could be attached, and EndDraw then
  // skips the restore. Without a context the bracket is still open to calls, but Check turns the
  // drawing methods away.
  SavedState = saveState && Handle ? Handle->SaveState() : 0;
  if (Handle) ApplyMapping();
}

// The restore comes first, while Handle still names this bracket's context; after that the outer
// bracket's handle takes its place or the context is released.
void TDC::EndDraw() {
  // ResumeDraw saved nothing, so there is nothing to restore for it.
  if (Handle && SavedState > 0) Handle->RestoreState(SavedState);
  SavedState = 0;
  if (!Outer.empty()) {
    TOuterDraw outer = std::move(Outer.back());
    Outer.pop_back();
    Handle = outer.Handle;
    OwnDC = outer.OwnDC;
    SavedState = outer.SavedState;
    State = outer.State;
    OldFont = std::move(outer.OldFont);
    OldPen = outer.OldPen;
    Pen = outer.Pen;
    // The scales return together with the handle, because the inner context may have had another
    // density: an outer bracket at 96 pixels per inch must not convert with an inner one's 600.
    XPerPixel = outer.XPerPixel;
    YPerPixel = outer.YPerPixel;
    PixelsX = outer.PixelsX;
    PixelsY = outer.PixelsY;
    MappingSet = outer.MappingSet;
    --Nesting;
    return;
  }
  if (OwnDC) ReleaseOwnDC();
  Handle = nullptr;
  OldFont.reset();
  OldPen.reset();
  Pen.reset();
  // MappingSet and the pixel scales are kept past the last bracket, so later conversions can use
  // them with no context attached.
  State = StateReleased;
}

void TDC::ReleaseOwnDC() {
  WindowDC.reset();
  OwnDC = false;
}

// Makes one inch of logical units cover one inch of device pixels, whatever the density. The
// extents matter only in the isotropic and anisotropic modes, but the scales computed here serve
// the pixel conversions in every mode. Handle must be set.
void TDC::ApplyMapping() {
  Handle->SetMapMode(MapMode);
  Handle->SetBkMode(TBkMode::Transparent);
  Handle->SetWindowExt({LogicalUnitsPerInch, LogicalUnitsPerInch});
  const QSize ppi = Handle->PixelsPerInch();
  PixelsX = PixelsPerInchOf(ppi.width());
  PixelsY = PixelsPerInchOf(ppi.height());
  Handle->SetViewportExt({PixelsX, PixelsY});
  XPerPixel = double(LogicalUnitsPerInch) / PixelsX;
  YPerPixel = double(LogicalUnitsPerInch) / PixelsY;
  MappingSet = true;
}

void TDC::EnsureMapping() {
  if (MappingSet) return;
  // An empty bracket is enough to measure, since BeginDraw runs ApplyMapping and EndDraw leaves
  // the scales in place.
  BeginDraw();
  EndDraw();
  // Without a device to measure, convert at the screen's usual density
  // rather than divide by zero; the next conversion measures again.
  if (!MappingSet) {
    PixelsX = PixelsY = FallbackPixelsPerInch;
    XPerPixel = YPerPixel = double(LogicalUnitsPerInch) / FallbackPixelsPerInch;
  }
}

void TDC::SetMapModeL(TMapMode mode) {
  // A mode out of range becomes Anisotropic. An attached context gets the mode at once; otherwise
  // it waits for the next ApplyMapping.
  MapMode = mode >= TMapMode::Text && mode <= TMapMode::Anisotropic ? mode : TMapMode::Anisotropic;
  if (Handle) Handle->SetMapMode(MapMode);
}

// Document y grows downwards, while logical y grows upwards in the modes from LoMetric to Twips.
// The conversions multiply by this sign to cross between them, and the range test depends on the
// order of the TMapMode values.
int32_t TDC::YSign() const {
  return MapMode >= TMapMode::LoMetric && MapMode <= TMapMode::Twips ? -1 : 1;
}

void TDC::SetOrigin(int32_t x, int32_t y) {
  OriginX = x;
  OriginY = y;
}

void TDC::GetOrigin(int32_t& x, int32_t& y) const {
  x = OriginX;
  y = OriginY;
}

// ---------------------------------------------------------------------------
// TDC: conversions

bool TDC::DocToLogical(int32_t x, int32_t y, int32_t& lx, int32_t& ly) const {
  // The offset is taken in 64 bits, as two 32-bit coordinates can differ by more than 32 bits
  // hold. The limit applies to the offset before zooming, and a refusal leaves lx and ly
  // untouched. With OriginY 100, zoom 2 and an upward mode, y 150 gives ly -100.
  const int64_t dx = int64_t(x) - OriginX;
  const int64_t dy = int64_t(y) - OriginY;
  if (!FitsLogical(dx) || !FitsLogical(dy)) return false;
  lx = RoundToInt32(static_cast<long double>(dx) * Zoom);
  ly = RoundToInt32(static_cast<long double>(YSign()) * Zoom * dy);
  return true;
}

// Undoes DocToLogical: with OriginY 100, zoom 2 and an upward mode, ly -100 becomes -50, then 50,
// then y 150. Adding the origin in 64 bits and saturating pins a far result to the 32-bit limits
// instead of wrapping it. Zoom must not be zero.
void TDC::LogicalToDoc(int32_t lx, int32_t ly, int32_t& x, int32_t& y) const {
  x = Saturate32(int64_t(RoundToInt32(lx / static_cast<long double>(Zoom))) + OriginX);
  y = Saturate32(int64_t(YSign()) * RoundToInt32(ly / static_cast<long double>(Zoom)) + OriginY);
}

bool TDC::DocRectToLogical(const TLRect& rect, TLRect& logical) const {
  // Both corners go into a local first, so that a refused second corner does not leave the caller
  // with half a rectangle.
  TLRect result;
  if (!DocToLogical(rect.Left, rect.Top, result.Left, result.Top) ||
      !DocToLogical(rect.Right, rect.Bottom, result.Right, result.Bottom))
    return false;
  logical = result;
  return true;
}

void TDC::LogicalRectToDoc(const TLRect& logical, TLRect& rect) const {
  LogicalToDoc(logical.Left, logical.Top, rect.Left, rect.Top);
  LogicalToDoc(logical.Right, logical.Bottom, rect.Right, rect.Bottom);
}

// Scales plain distances: origin, zoom and YSign play no part, so a positive py gives a positive
// ly in upward modes too. DeviceToDoc is the one that converts positions.
void TDC::PixelsToLogical(int32_t px, int32_t py, int32_t& lx, int32_t& ly) {
  EnsureMapping();
  lx = RoundToInt32(static_cast<long double>(XPerPixel) * px);
  ly = RoundToInt32(static_cast<long double>(YPerPixel) * py);
}

void TDC::LogicalToPixels(int32_t lx, int32_t ly, int32_t& px, int32_t& py) {
  EnsureMapping();
  px = RoundToInt32(lx / static_cast<long double>(XPerPixel));
  py = RoundToInt32(ly / static_cast<long double>(YPerPixel));
}

void TDC::DeviceToDoc(int32_t px, int32_t py, int32_t& x, int32_t& y) {
  EnsureMapping();
  const int32_t lx = RoundToInt32(static_cast<long double>(XPerPixel) * px);
  // The sign applied here cancels the one in LogicalToDoc, so further down on the device is
  // further down in the document. With 15 units per pixel, zoom 1 and an upward mode, py 10 gives
  // ly -150 and then y 150 plus the origin.
  const int32_t ly = RoundToInt32(static_cast<long double>(YPerPixel) * YSign() * py);
  LogicalToDoc(lx, ly, x, y);
}

bool TDC::DocToDevice(int32_t x, int32_t y, int32_t& px, int32_t& py) {
  EnsureMapping();
  int32_t lx = 0;
  int32_t ly = 0;
  if (!DocToLogical(x, y, lx, ly)) return false;
  px = RoundToInt32(lx / static_cast<long double>(XPerPixel));
  py = RoundToInt32(static_cast<long double>(YSign()) * ly / YPerPixel);
  return true;
}

bool TDC::DocToScreen(int32_t x, int32_t y, int32_t& sx, int32_t& sy) {
  // Called only for its exception when there is no control, which must come before Control is used
  // below.
  GetHandle();
  int32_t px = 0;
  int32_t py = 0;
  if (!DocToDevice(x, y, px, py)) return false;
  const QPoint screen = Control->ClientToScreen(QPoint(px, py));
  sx = screen.x();
  sy = screen.y();
  return true;
}

// Converts in place, so a caller that still needs the logical rectangle has to pass a copy.
void TDC::LogicalRectToDevice(TLRect& rect) {
  EnsureMapping();
  const long double ys = YSign();
  rect.Left = RoundToInt32(rect.Left / static_cast<long double>(XPerPixel));
  rect.Right = RoundToInt32(rect.Right / static_cast<long double>(XPerPixel));
  rect.Top = RoundToInt32(rect.Top * ys / YPerPixel);
  rect.Bottom = RoundToInt32(rect.Bottom * ys / YPerPixel);
}

void TDC::DeviceRectToDoc(const TLRect& device, TLRect& rect) {
  EnsureMapping();
  const long double ys = YSign();
  const TLRect logical{
      RoundToInt32(device.Left * static_cast<long double>(XPerPixel)), RoundToInt32(device.Top * ys * YPerPixel),
      RoundToInt32(device.Right * static_cast<long double>(XPerPixel)), RoundToInt32(device.Bottom * ys * YPerPixel)};
  LogicalRectToDoc(logical, rect);
}

int16_t TDC::WindowWidth() {
  if (!Check("WindowWidth")) return 0;
  if (!Control) {
    Diagnostic("WindowWidth");
    return 0;
  }
  // Both client edges go through the context's own mapping, so the width is in logical units and
  // the zoom does not enter. Each edge is rounded before the subtraction.
  const QPointF left = Handle->DeviceToLogical(QPointF(0, 0));
  const QPointF right = Handle->DeviceToLogical(QPointF(Control->ClientSize().width(), 0));
  return RoundToInt16(static_cast<long double>(RoundToInt32(right.x())) - RoundToInt32(left.x()));
}

void TDC::InvalidateLRect(const TLRect& rect, bool erase) {
  TLRect device;
  if (!Control || !DocRectToLogical(rect, device)) return;
  LogicalRectToDevice(device);
  // QRect built from two points includes both corners, hence the -1: a left of 10 and a right of
  // 20 cover pixels 10 to 19. Normalizing puts swapped corners in order.
  Control->Invalidate(QRect(QPoint(device.Left, device.Top), QPoint(device.Right - 1, device.Bottom - 1)).normalized(),
                      erase);
}

// ---------------------------------------------------------------------------
// TDC: drawing

bool TDC::Check(const char* operation) const {
  if (HasDC()) return true;
  Diagnostic(operation);
  return false;
}

bool TDC::DocPointToLogical(int32_t x, int32_t y, QPoint& logical) const {
  int32_t lx = 0;
  int32_t ly = 0;
  if (!DocToLogical(x, y, lx, ly)) return false;
  logical = QPoint(lx, ly);
  return true;
}

void TDC::SetFont(const TFontSpec* font, TColor color) {
  if (!Check("SetFont")) return;
  if (!font) {
    Diagnostic("SetFont");
    return;
  }
  // OldFont remembers only the font replaced last, so SetFont twice followed by ClearFont returns
  // to the first of the two. ClearFont does not put the text colour back; that returns with the
  // state EndDraw restores.
  OldFont = Handle->SelectFont(*font);
  Handle->SetTextColor(color);
}

void TDC::ClearFont() {
  if (!Check("ClearFont")) return;
  if (OldFont) Handle->SelectFont(*OldFont);
}

void TDC::SetPen(TPenStyle style, int32_t width, TColor color) {
  if (!Check("SetPen")) return;
  // The pen is also kept here because FrameLRect falls back on it when it is given none; ClearPen
  // ends that.
  Pen = TPenSpec{style, width, color};
  OldPen = Handle->SelectPen(*Pen);
}

void TDC::ClearPen() {
  if (!Check("ClearPen")) return;
  if (OldPen) Handle->SelectPen(*OldPen);
  Pen.reset();
}

void TDC::GetTextExtentL(const char* text, int32_t count, TLSize& size) {
  if (!Check("GetTextExtentL")) return;
  if (State != StateDrawing || !text) return;
  // A negative count is read as zero, since cast directly to size_t it would become a huge length.
  size = Handle->TextExtent(std::string_view(text, static_cast<std::size_t>(std::max(count, 0))));
}

int32_t TDC::ExtendTextWidthL(double& sum, const char* text, int32_t count) {
  if (!Check("GetTextExtentL")) return 0;
  if (State != StateDrawing || !text) return 0;
  return Handle->ExtendTextWidth(sum, std::string_view(text, static_cast<std::size_t>(std::max(count, 0))));
}

bool TDC::GetTextMetricsL(TLTextMetrics& metrics) {
  if (!Check("GetTextMetricsL")) return false;
  if (State != StateDrawing) return false;
  metrics = Handle->TextMetrics();
  return true;
}

void TDC::MoveToL(int32_t x, int32_t y) {
  QPoint logical;
  if (!Check("MoveToL")) return;
  if (!DocPointToLogical(x, y, logical)) return Diagnostic("MoveToL");
  Handle->MoveTo(logical);
}

void TDC::LineToL(int32_t x, int32_t y) {
  QPoint logical;
  if (!Check("LineToL")) return;
  if (!DocPointToLogical(x, y, logical)) return Diagnostic("LineToL");
  Handle->LineTo(logical);
}

int32_t TDC::FillLRect(const TLRect& rect, const QBrush& brush) {
  TLRect logical;
  if (!Check("FillLRect")) return 0;
  if (!DocRectToLogical(rect, logical)) {
    Diagnostic("FillLRect");
    return 0;
  }
  return Handle->FillRect(logical, brush) ? 1 : 0;
}

void TDC::FrameLRect(const TLRect& rect, const TPenSpec* pen) {
  TLRect l;
  if (!Check("FrameLRect")) return;
  if (!DocRectToLogical(rect, l)) return Diagnostic("FrameLRect");
  // The caller's pen comes first, then the one from SetPen; with neither, the frame is drawn with
  // whatever pen the context has selected, and nothing needs putting back.
  const TPenSpec* chosen = pen ? pen : Pen ? &*Pen : nullptr;
  std::optional<TPenSpec> previous;
  if (chosen) previous = Handle->SelectPen(*chosen);
  Handle->MoveTo({l.Left, l.Top});
  Handle->LineTo({l.Right, l.Top});
  Handle->LineTo({l.Right, l.Bottom});
  Handle->LineTo({l.Left, l.Bottom});
  Handle->LineTo({l.Left, l.Top});
  if (previous) Handle->SelectPen(*previous);
}

void TDC::TextOutL(int32_t x, int32_t y, int32_t count, const char* text) {
  QPoint logical;
  if (!Check("TextOutL")) return;
  // Nothing to draw is not an error, so this returns without a diagnostic, and it keeps a negative
  // count out of the cast to size_t.
  if (!text || count <= 0) return;
  if (!DocPointToLogical(x, y, logical)) return Diagnostic("TextOutL");
  Handle->TextOut(logical, std::string_view(text, static_cast<std::size_t>(count)));
}

void TDC::SetBkModeL(TBkMode mode) {
  if (!Check("SetBkModeL")) return;
  Handle->SetBkMode(mode);
}

// ---------------------------------------------------------------------------
// Geometry

void InflateLRect(TLRect& rect, int32_t d) {
  rect.Left = Saturate32(int64_t(rect.Left) - d);
  rect.Top = Saturate32(int64_t(rect.Top) - d);
  rect.Right = Saturate32(int64_t(rect.Right) + d);
  rect.Bottom = Saturate32(int64_t(rect.Bottom) + d);
}

bool PtInLRect(int32_t x, int32_t y, const TLRect& rect) {
  // Left and top belong to the rectangle, right and bottom do not, so of two rectangles sharing an
  // edge only one contains a point on it, and an empty one contains none.
  return rect.Left <= x && x < rect.Right && rect.Top <= y && y < rect.Bottom;
}

bool PtInLRect(int16_t x, int16_t y, const TLRect16& rect) {
  return rect.Left <= x && x < rect.Right && rect.Top <= y && y < rect.Bottom;
}

bool LRectsOverlap(const TLRect& a, const TLRect& b) {
  // The strict comparisons mean that touching is not overlapping: 0 to 10 and 10 to 20 are apart.
  return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

void DrawSquare(TDC& surface, int32_t x, int32_t y, bool framed, int32_t half, const QBrush& brush) {
  // The square is centred on the point with sides of twice half. It is filled before it is framed,
  // so the fill cannot cover the frame, and BlackPen is passed so that a pen from SetPen has no
  // effect on it.
  const TLRect square{Saturate32(int64_t(x) - half), Saturate32(int64_t(y) - half), Saturate32(int64_t(x) + half),
                      Saturate32(int64_t(y) + half)};
  surface.FillLRect(square, brush);
  if (framed) surface.FrameLRect(square, &BlackPen);
}

}  // namespace tavlin
