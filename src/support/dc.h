// The drawing surface through which everything is painted, measured and
// hit-tested, and the device contexts it draws on.
//
// Document coordinates are 32-bit logical units of a tenth of a millimetre
// (254 to the inch), x to the right and y downwards. `TDC` subtracts its
// scroll origin, checks that the result fits the 16-bit logical range
// (-32767..32767) and hands the operation to the attached `TDeviceContext`,
// which maps logical units to its device (anisotropic: 254 logical units to
// an inch on any device). A drawing operation that finds no context or a
// point outside the range draws nothing and reports its own name to the
// diagnostic hook (persist/errors.h); objects far outside the window are so
// skipped. All rounding is to the nearest integer with halves to even.
//
// Drawing is bracketed by BeginDraw (or ResumeDraw) and EndDraw. Brackets
// nest: an inner bracket without a context of its own keeps drawing on the
// outer one, an inner bracket with its own context draws there, and its
// EndDraw brings back the outer context with the outer fonts, pens, mapping
// and densities. The window's own context is fetched once per outermost
// bracket and released by the outermost EndDraw; a context handed to
// BeginDraw belongs to the caller and must outlive its bracket.
//
// The window is reached through `TWindowControl`, which the shell adapts to
// its widget and tests script; the contexts are the backends in
// painter_context.h (widgets, printers, PDF, images, SVG), emf_context.h
// (the metafile recorder) and fixed_metrics.h (exact measuring for tests).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include <QBrush>
#include <QPoint>
#include <QRect>
#include <QSize>

#include "persist/object.h"
#include "support/color_list.h"
#include "support/font_spec.h"

class QPaintDevice;

namespace tavlin {

// A document (or logical, or device) rectangle: left, top, right, bottom.
struct TLRect {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Right = 0;
  int32_t Bottom = 0;

  bool operator==(const TLRect&) const = default;
};

// The same with 16-bit coordinates, as logical rectangles are stored.
struct TLRect16 {
  int16_t Left = 0;
  int16_t Top = 0;
  int16_t Right = 0;
  int16_t Bottom = 0;

  bool operator==(const TLRect16&) const = default;
};

// The metrics of the selected font, in logical units: the average
// character width, the character height (the em) and the cell height.
struct TLTextMetrics {
  int32_t AveCharWidth = 0;
  int32_t CharHeight = 0;
  int32_t CellHeight = 0;
  int32_t Ascent = 0;

  bool operator==(const TLTextMetrics&) const = default;
};

struct TLSize {
  int32_t Width = 0;
  int32_t Height = 0;

  bool operator==(const TLSize&) const = default;
};

inline constexpr int32_t MaxLogical = 32767;
inline constexpr int32_t LogicalUnitsPerInch = 254;

// The platform's mapping modes.
// A metafile records both kinds of mode as these numbers.
enum class TMapMode : int32_t {
  Text = 1,
  LoMetric = 2,
  HiMetric = 3,
  LoEnglish = 4,
  HiEnglish = 5,
  Twips = 6,
  Isotropic = 7,
  Anisotropic = 8,
};

// Background modes.
enum class TBkMode : int32_t { Transparent = 1, Opaque = 2 };

// The platform's pen style codes. Styled pens wider than one pixel draw
// solid, as on the classic platform.
// A metafile records the code as this number.
enum class TPenStyle : int16_t {
  Solid = 0,
  Dash = 1,
  Dot = 2,
  DashDot = 3,
  DashDotDot = 4,
  Clear = 5,
  InsideFrame = 6,
};

// A pen: style code, width in logical units (0: one device pixel), colour.
struct TPenSpec {
  TPenStyle Style = TPenStyle::Solid;
  int32_t Width = 0;
  TColor Color = ColorBlack;

  bool operator==(const TPenSpec&) const = default;
};

// The platform's black stock pen.
inline constexpr TPenSpec BlackPen{TPenStyle::Solid, 0, ColorBlack};

// What a device context keeps between operations; SaveState pushes it and
// RestoreState brings it back, as the platform's saved context states do.
struct TDCStateRecord {
  TMapMode MapMode = TMapMode::Text;
  QSize WindowExt{1, 1};
  QSize ViewportExt{1, 1};
  TFontSpec Font;
  TPenSpec Pen = BlackPen;
  TColor TextColor = ColorBlack;
  TColor BkColor = ColorWhite;
  TBkMode BkMode = TBkMode::Opaque;
  QPoint CurrentPoint;
};

// One device context: the state of the platform's device context plus the
// drawing primitives of a backend. All coordinates given to it are logical
// (after the surface subtracted its origin); the context maps them to its
// device by its mapping mode and extents.
class TDeviceContext {
public:
  TDeviceContext() = default;
  TDeviceContext(const TDeviceContext&) = delete;
  TDeviceContext& operator=(const TDeviceContext&) = delete;
  virtual ~TDeviceContext() = default;

  // False when the platform could not give a working context (a widget
  // outside its paint event, an unwritable file).
  virtual bool IsValid() const { return true; }
  // The device's pixels per inch.
  virtual QSize PixelsPerInch() const = 0;

  // Returns the identifier of the saved state: 1 for the first.
  // RestoreState(id) brings back the state saved as id and drops every
  // later one; a negative id counts back from the newest; an id that names
  // no saved state restores nothing and gives false.
  int32_t SaveState();
  bool RestoreState(int32_t id);
  int32_t SavedStates() const { return static_cast<int32_t>(Saved.size()); }

  void SetMapMode(TMapMode mode);
  void SetWindowExt(QSize extent);
  void SetViewportExt(QSize extent);
  // Device units per logical unit on each axis (negative: the axis turns),
  // by the mode and, in the isotropic and anisotropic modes, the extents.
  QPointF MappingScale() const;
  // Device points to logical points and back, by the mapping in force.
  QPointF DeviceToLogical(QPointF device) const;
  QPointF LogicalToDevice(QPointF logical) const;

  // Each returns what it replaced.
  TFontSpec SelectFont(const TFontSpec& font);
  TPenSpec SelectPen(const TPenSpec& pen);
  TColor SetTextColor(TColor color);
  TBkMode SetBkMode(TBkMode mode);

  void MoveTo(QPoint logical);
  void LineTo(QPoint logical);
  // Fills between the edges of a logical rectangle (the right and bottom
  // edges are the first pixels outside); false when the platform failed.
  bool FillRect(const TLRect& logical, const QBrush& brush);
  // Draws the characters with the top-left of their cell at the point.
  void TextOut(QPoint logical, std::string_view text);
  // Width and cell height of the characters in logical units.
  TLSize TextExtent(std::string_view text);
  // A text measured piece by piece in the selected font: sum holds what
  // the pieces so far added up to (0 before the first); the width of all
  // the pieces so far, the same as TextExtent of them in one piece.
  int32_t ExtendTextWidth(double& sum, std::string_view more) { return MeasureMore(sum, more); }
  TLTextMetrics TextMetrics() { return MeasureMetrics(); }

  const TDCStateRecord& Current() const { return State; }

protected:
  // Backends draw and measure with the state in Current(). The hooks after
  // them let a recording backend write every state change as it happens.
  virtual void DrawLine(QPoint from, QPoint to) = 0;
  virtual bool DrawFill(const TLRect& logical, const QBrush& brush) = 0;
  virtual void DrawText(QPoint logical, std::string_view text) = 0;
  // By default the selected font's Qt metrics (TFontSpec::TextWidth).
  virtual TLSize MeasureText(std::string_view text);
  // The same by pieces; by default the font's advances added up.
  virtual int32_t MeasureMore(double& sum, std::string_view more);
  // By default the selected font's Qt metrics.
  virtual TLTextMetrics MeasureMetrics();

  enum class TMappingPart { Mode, WindowExt, ViewportExt };
  virtual void StateSaved() {}
  // levels: how many saved states were dropped, the newest first.
  virtual void StateRestored(int32_t levels) {}
  virtual void MappingChanged(TMappingPart part) {}
  virtual void FontChanged() {}
  virtual void PenChanged() {}
  virtual void TextColorChanged() {}
  virtual void BkModeChanged() {}
  virtual void CurrentPointMoved() {}

private:
  TDCStateRecord State;
  std::vector<TDCStateRecord> Saved;
};

// The window a surface draws on and a scroller scrolls: the shell adapts
// its widget to this, tests script it. Sizes and rectangles are in device
// pixels of the window.
class TWindowControl {
public:
  virtual ~TWindowControl() = default;

  // The platform's window handle; 0 while the window does not exist.
  virtual uintptr_t WindowHandle() const = 0;
  // The device that the window's own context paints on, or none when the
  // window cannot give one now.
  virtual QPaintDevice* PaintDevice() = 0;
  virtual QSize ClientSize() const = 0;
  // Marks a rectangle (the whole client area when none) for repainting.
  virtual void Invalidate(const std::optional<QRect>& device, bool erase) = 0;
  // Moves the window's pixels; the strips uncovered become invalid.
  virtual void ScrollPixels(int32_t dx, int32_t dy) = 0;
  // Repaints what is invalid at once.
  virtual void UpdateNow() = 0;
  virtual QPoint ClientToScreen(QPoint client) const = 0;
};

class TDC : public TObject {
public:
  // Create(control); a surface may have no control (printers, metafiles).
  explicit TDC(TWindowControl* control);
  ~TDC() override;
  TDC(const TDC&) = delete;
  TDC& operator=(const TDC&) = delete;

  // The control's window handle; "TDC.GetHandle error" without a control.
  uintptr_t GetHandle() const;
  bool HasDC() const { return Handle != nullptr; }
  // Attaches the window's own context when none is attached.
  TDeviceContext* GetDC();

  // dc: a printer, paint or image context; none for the window's own.
  void BeginDraw(TDeviceContext* dc = nullptr);
  // As BeginDraw, without saving the context's state, for recording into a
  // metafile (State 1: nothing can be measured).
  void ResumeDraw(TDeviceContext* dc);
  void EndDraw();

  void SetMapModeL(TMapMode mode);
  int32_t YSign() const;
  void SetOrigin(int32_t x, int32_t y);
  void GetOrigin(int32_t& x, int32_t& y) const;

  bool DocToLogical(int32_t x, int32_t y, int32_t& lx, int32_t& ly) const;
  void LogicalToDoc(int32_t lx, int32_t ly, int32_t& x, int32_t& y) const;
  bool DocRectToLogical(const TLRect& rect, TLRect& logical) const;
  void LogicalRectToDoc(const TLRect& logical, TLRect& rect) const;
  void PixelsToLogical(int32_t px, int32_t py, int32_t& lx, int32_t& ly);
  void LogicalToPixels(int32_t lx, int32_t ly, int32_t& px, int32_t& py);
  void DeviceToDoc(int32_t px, int32_t py, int32_t& x, int32_t& y);
  // False, with the outputs untouched, when the point does not fit.
  bool DocToDevice(int32_t x, int32_t y, int32_t& px, int32_t& py);
  bool DocToScreen(int32_t x, int32_t y, int32_t& sx, int32_t& sy);
  void LogicalRectToDevice(TLRect& rect);
  void DeviceRectToDoc(const TLRect& device, TLRect& rect);

  int16_t WindowWidth();
  // A rectangle outside the logical range invalidates nothing.
  void InvalidateLRect(const TLRect& rect, bool erase);

  // Drawing operations, document coordinates. font is a handle of the font
  // cache; none draws nothing.
  void SetFont(const TFontSpec* font, TColor color);
  void ClearFont();
  void SetPen(TPenStyle style, int32_t width, TColor color);
  void ClearPen();
  void GetTextExtentL(const char* text, int32_t count, TLSize& size);
  // The width of a text measured piece by piece (TDeviceContext::
  // ExtendTextWidth): sum starts at 0 and goes with the pieces; 0 where
  // GetTextExtentL cannot measure.
  int32_t ExtendTextWidthL(double& sum, const char* text, int32_t count);
  // The selected font's metrics; false, leaving metrics untouched, where
  // GetTextExtentL cannot measure either.
  bool GetTextMetricsL(TLTextMetrics& metrics);
  void MoveToL(int32_t x, int32_t y);
  void LineToL(int32_t x, int32_t y);
  int32_t FillLRect(const TLRect& rect, const QBrush& brush);
  // pen none: the pen of SetPen, or the selected pen when there is none.
  void FrameLRect(const TLRect& rect, const TPenSpec* pen = nullptr);
  void TextOutL(int32_t x, int32_t y, int32_t count, const char* text);
  void SetBkModeL(TBkMode mode);

  // Read freely; they change only through the operations above.
  int32_t OriginX = 0;
  int32_t OriginY = 0;
  TDeviceContext* Handle = nullptr;
  bool OwnDC = false;
  std::optional<TFontSpec> OldFont;
  std::optional<TPenSpec> OldPen;
  std::optional<TPenSpec> Pen;
  int16_t Nesting = 0;
  TWindowControl* Control;
  double XPerPixel = 0;
  double YPerPixel = 0;
  bool MappingSet = false;
  int16_t PixelsX = 0;
  int16_t PixelsY = 0;
  int32_t SavedState = 0;
  TMapMode MapMode = TMapMode::Anisotropic;
  uint8_t State = 2;
  const double Zoom = 1.0;

  static constexpr uint8_t StateDrawing = 0;
  static constexpr uint8_t StateRecording = 1;
  static constexpr uint8_t StateReleased = 2;

private:
  // What an inner bracket covers of the outer one.
  struct TOuterDraw {
    TDeviceContext* Handle;
    bool OwnDC;
    int32_t SavedState;
    uint8_t State;
    std::optional<TFontSpec> OldFont;
    std::optional<TPenSpec> OldPen;
    std::optional<TPenSpec> Pen;
    double XPerPixel, YPerPixel;
    int16_t PixelsX, PixelsY;
    bool MappingSet;
  };

  void StartDraw(TDeviceContext* dc, bool saveState, uint8_t state);
  void ReleaseOwnDC();
  void ApplyMapping();
  void EnsureMapping();
  bool Check(const char* operation) const;
  bool DocPointToLogical(int32_t x, int32_t y, QPoint& logical) const;

  std::unique_ptr<TDeviceContext> WindowDC;
  std::vector<TOuterDraw> Outer;
};

// Ends the drawing bracket that a scope began on a surface, however the
// scope ends.
class TDrawEnd {
public:
  explicit TDrawEnd(TDC& dc) : Surface(dc) {}
  ~TDrawEnd() { Surface.EndDraw(); }
  TDrawEnd(const TDrawEnd&) = delete;
  TDrawEnd& operator=(const TDrawEnd&) = delete;

private:
  TDC& Surface;
};

// Moves a surface's origin for a scope and gives the old one back, however
// the scope ends.
class TOriginGuard {
public:
  TOriginGuard(TDC& dc, int32_t x, int32_t y) : Surface(dc) {
    dc.GetOrigin(SavedX, SavedY);
    dc.SetOrigin(x, y);
  }
  ~TOriginGuard() { Surface.SetOrigin(SavedX, SavedY); }
  TOriginGuard(const TOriginGuard&) = delete;
  TOriginGuard& operator=(const TOriginGuard&) = delete;

private:
  TDC& Surface;
  int32_t SavedX = 0, SavedY = 0;
};

// Geometry on document rectangles.
void InflateLRect(TLRect& rect, int32_t d);
bool PtInLRect(int32_t x, int32_t y, const TLRect& rect);
bool PtInLRect(int16_t x, int16_t y, const TLRect16& rect);
bool LRectsOverlap(const TLRect& a, const TLRect& b);
// Fills the square of half-side half around (x, y) and, when framed,
// outlines it with the black stock pen.
void DrawSquare(TDC& surface, int32_t x, int32_t y, bool framed, int32_t half, const QBrush& brush);

}  // namespace tavlin
