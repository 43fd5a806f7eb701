/*
 * Checks how a TDC turns document coordinates into logical units and device pixels, and what it
 * then passes to the device context it is attached to. The mapping tests use tenths of a
 * millimetre, 254 to the inch, and compare with numbers worked out by hand. The drawing tests
 * attach a TFixedMetricsContext, whose Log, Current() and SavedStates() show what arrived, while
 * TDiagnostics collects the names of refused operations. A drawing has to stand between BeginDraw
 * or ResumeDraw and EndDraw, and the bracket tests follow what nesting saves and restores. The
 * window tests let a TScriptedWindow supply the context instead.
 */
#include "support/dc.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "harness/gui_app.h"
#include "harness/surface_fixtures.h"
#include "support/fixed_metrics.h"
#include "support/painter_context.h"

namespace tavlin {
namespace {

using test::TDiagnostics;
using test::TScriptedWindow;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The sign of the height matters: a negative one gives the em directly, a positive one the whole
// cell, which is 1.2 em on the fixed metrics. So -100 and 120 measure alike.
TLogFont FaceOf(int32_t height, const char* face = "Times New Roman") {
  TLogFont font;
  font.Height = height;
  font.FaceName = face;
  return font;
}

// --- Mapping between document, logical and device units -------------------

struct TDensityCase {
  int Dpi;
  // An inch is 254 logical units, so this equals the density.
  int32_t PixelsOfInch;        // LogicalToPixels(254)
  // One pixel is 254 / Dpi units, rounded: 2.65 gives 3 at 96 dpi, 0.42 gives 0 at 600 dpi.
  int32_t LogicalOfPixel;      // PixelsToLogical(1)
  // Multiplied before rounding: 100 pixels at 96 dpi are 264.58 units and give 265, not 100 times
  // the 3 of a single pixel.
  int32_t LogicalOf100Pixels;  // PixelsToLogical(100)
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it has to stay
// in the namespace of the struct.
void PrintTo(const TDensityCase& c, std::ostream* os) {
  *os << c.Dpi << " dpi";
}

class DensityTest : public ::testing::TestWithParam<TDensityCase> {};

TEST_P(DensityTest, OneInchIsTheDevicesPixelsPerInch) {
  const TDensityCase c = GetParam();
  TFixedMetricsContext device({c.Dpi, c.Dpi});
  TDC dc(nullptr);
  dc.BeginDraw(&device);
  EXPECT_EQ(dc.PixelsX, c.Dpi);
  EXPECT_EQ(dc.PixelsY, c.Dpi);
  EXPECT_DOUBLE_EQ(dc.XPerPixel, 254.0 / c.Dpi);
  EXPECT_TRUE(dc.MappingSet);

  int32_t px = 0, py = 0, lx = 0, ly = 0;
  // The two axes get different values, so that a swap of x and y cannot pass unnoticed.
  dc.LogicalToPixels(254, 508, px, py);
  EXPECT_EQ(px, c.PixelsOfInch);
  EXPECT_EQ(py, 2 * c.PixelsOfInch);
  dc.PixelsToLogical(1, 100, lx, ly);
  EXPECT_EQ(lx, c.LogicalOfPixel);
  EXPECT_EQ(ly, c.LogicalOf100Pixels);

  // The device point of a document point is measured from the origin.
  dc.SetOrigin(1000, 2000);
  // 1254 - 1000 leaves 254 units, which is one inch, and 2508 - 2000 leaves two. The way back adds
  // the origin again after the conversion.
  ASSERT_TRUE(dc.DocToDevice(1254, 2508, px, py));
  EXPECT_EQ(px, c.PixelsOfInch);
  EXPECT_EQ(py, 2 * c.PixelsOfInch);
  int32_t x = 0, y = 0;
  dc.DeviceToDoc(px, py, x, y);
  EXPECT_EQ(x, 1254);
  EXPECT_EQ(y, 2508);

  // The context itself maps logical units the same way.
  EXPECT_EQ(device.LogicalToDevice(QPointF(254, 254)), QPointF(c.Dpi, c.Dpi));
  dc.EndDraw();
}

INSTANTIATE_TEST_SUITE_P(ScreenAndPrinter, DensityTest,
                         ::testing::Values(TDensityCase{96, 96, 3, 265}, TDensityCase{600, 600, 0, 42}),
                         [](const auto& row) { return "Dpi" + std::to_string(row.param.Dpi); });

// In counts pixels at 508 dpi and logical units at 127 dpi, because the test picks the direction
// of the conversion by the density. Either way one step of In is worth half a unit of Out.
struct THalfCase {
  int Dpi;
  int32_t In;
  int32_t Out;
};

void PrintTo(const THalfCase& c, std::ostream* os) {
  *os << c.In << " at " << c.Dpi << " dpi";
}

class HalvesToEvenTest : public ::testing::TestWithParam<THalfCase> {};

// At 508 dots per inch a pixel is exactly half a logical unit, at 127 two.
TEST_P(HalvesToEvenTest, ConversionsRoundHalvesToEven) {
  const THalfCase c = GetParam();
  TFixedMetricsContext device({c.Dpi, c.Dpi});
  TDC dc(nullptr);
  dc.BeginDraw(&device);
  // Neither output starts at an expected value, so a result of 0 proves that the conversion wrote
  // it.
  int32_t a = 99, b = 99;
  if (c.Dpi == 508)
    dc.PixelsToLogical(c.In, c.In, a, b);
  else
    dc.LogicalToPixels(c.In, c.In, a, b);
  EXPECT_EQ(a, c.Out);
  EXPECT_EQ(b, c.Out);
  dc.EndDraw();
}

// Halves go to the even neighbour: 1 is 0.5 and gives 0, 3 is 1.5 and gives 2, 5 is 2.5 and gives
// 2 again. The negative rows mirror this, -3 being -1.5 and giving -2.
INSTANTIATE_TEST_SUITE_P(Halves, HalvesToEvenTest,
                         ::testing::Values(THalfCase{508, 1, 0}, THalfCase{508, 3, 2}, THalfCase{508, 5, 2},
                                           THalfCase{508, 7, 4}, THalfCase{508, -1, 0}, THalfCase{508, -3, -2},
                                           THalfCase{127, 1, 0}, THalfCase{127, 3, 2}, THalfCase{127, 5, 2},
                                           THalfCase{127, -5, -2}),
                         [](const auto& row) {
                           const THalfCase& c = row.param;
                           // Test names may hold only letters, digits and underscores, so the
                           // minus sign is spelled out and the absolute value follows it.
                           return "Dpi" + std::to_string(c.Dpi) + (c.In < 0 ? "InMinus" : "In") +
                                  std::to_string(std::abs(c.In));
                         });

TEST(DocToLogicalTest, TheRangeIsSixteenBitsAroundTheOrigin) {
  TDC dc(nullptr);
  dc.SetOrigin(-1000, 500);
  int32_t lx = 7, ly = 7;
  // The origin is subtracted first: 31767 + 1000 is 32767 and -32267 - 500 is -32767, the two ends
  // of the range.
  EXPECT_TRUE(dc.DocToLogical(31767, -32267, lx, ly));
  EXPECT_EQ(lx, 32767);
  EXPECT_EQ(ly, -32767);
  EXPECT_FALSE(dc.DocToLogical(31768, 0, lx, ly));
  // This lands on -32768, which 16 bits could hold, yet it is refused: the range is symmetric.
  EXPECT_FALSE(dc.DocToLogical(0, -32268, lx, ly));
  // A refused point leaves the outputs as the last successful call set them.
  EXPECT_EQ(lx, 32767);
  EXPECT_EQ(ly, -32767);
  // Far-away coordinates neither wrap nor overflow.
  EXPECT_FALSE(dc.DocToLogical(INT32_MAX, INT32_MIN, lx, ly));

  TLRect logical{1, 2, 3, 4};
  // One corner out of range refuses the whole rectangle, here 40000 + 1000, and the target keeps
  // its old value rather than a half-converted one.
  EXPECT_FALSE(dc.DocRectToLogical({0, 0, 40000, 10}, logical));
  EXPECT_EQ(logical, (TLRect{1, 2, 3, 4}));
  EXPECT_TRUE(dc.DocRectToLogical({-1000, 500, 0, 600}, logical));
  EXPECT_EQ(logical, (TLRect{0, 0, 1000, 100}));
  TLRect back;
  dc.LogicalRectToDoc(logical, back);
  EXPECT_EQ(back, (TLRect{-1000, 500, 0, 600}));
}

TEST(DocToLogicalTest, MapModesWithTheYAxisUpTurnY) {
  TDC dc(nullptr);
  EXPECT_EQ(dc.MapMode, TMapMode::Anisotropic);
  // The valid codes are 1 to 8. The neighbours on both sides, 0 and 9, are ignored and the
  // previous mode stays.
  dc.SetMapModeL(TMapMode{0});
  EXPECT_EQ(dc.MapMode, TMapMode::Anisotropic);
  dc.SetMapModeL(TMapMode{9});
  EXPECT_EQ(dc.MapMode, TMapMode::Anisotropic);
  for (int32_t code = 1; code <= 8; ++code) {
    const TMapMode mode{code};
    dc.SetMapModeL(mode);
    EXPECT_EQ(dc.MapMode, mode);
    // Only the modes from LoMetric to Twips have a y axis that points up; the remaining ones count
    // downwards like the document.
    EXPECT_EQ(dc.YSign(), mode >= TMapMode::LoMetric && mode <= TMapMode::Twips ? -1 : 1) << code;
  }
  dc.SetMapModeL(TMapMode::LoMetric);
  int32_t lx = 0, ly = 0, x = 0, y = 0;
  ASSERT_TRUE(dc.DocToLogical(30, 100, lx, ly));
  EXPECT_EQ(ly, -100);
  // The sign is applied in both directions, so -100 comes back as 100.
  dc.LogicalToDoc(lx, ly, x, y);
  EXPECT_EQ(y, 100);
}

TEST(DeviceMappingTest, EachModeHasItsUnitAndDirection) {
  struct TCase {
    TMapMode Mode;
    double X, Y;
  };
  using enum TMapMode;
  // At 254 dots per inch a device pixel is a tenth of a millimetre.
  for (const TCase c :
       {TCase{Text, 1, 1}, TCase{LoMetric, 1, -1}, TCase{HiMetric, 0.1, -0.1}, TCase{LoEnglish, 2.54, -2.54},
        TCase{HiEnglish, 0.254, -0.254}, TCase{Twips, 254.0 / 1440, -254.0 / 1440}, TCase{Isotropic, 0.5, 0.5},
        TCase{Anisotropic, 1, 0.5}}) {
    TFixedMetricsContext device({254, 254});
    device.SetWindowExt({100, 200});
    // A zero extent would be a divisor in the scale, so the call is refused as a whole and the 5
    // is not taken either.
    device.SetWindowExt({0, 5});  // refused
    device.SetViewportExt({100, 100});
    device.SetMapMode(c.Mode);
    device.SetMapMode(TMapMode{99});  // refused
    EXPECT_DOUBLE_EQ(device.MappingScale().x(), c.X) << int(c.Mode);
    EXPECT_DOUBLE_EQ(device.MappingScale().y(), c.Y) << int(c.Mode);
    // QPointF compares with a tolerance, so the rounding of the inverse scale does not matter
    // here.
    EXPECT_EQ(device.DeviceToLogical(device.LogicalToDevice(QPointF(40, 60))), QPointF(40, 60));
  }
}

// The conversion falls back to 96 pixels per inch, but the fallback does not count as a mapping:
// MappingSet stays false.
TEST(EnsureMappingTest, WithoutAnyDeviceTheScreenDensityStandsIn) {
  TDC dc(nullptr);
  int32_t px = 0, py = 0;
  dc.LogicalToPixels(254, 254, px, py);
  EXPECT_EQ(px, 96);
  EXPECT_FALSE(dc.MappingSet);
  EXPECT_FALSE(dc.HasDC());
}

TEST(DeviceRectTest, RectanglesConvertCornerByCorner) {
  TFixedMetricsContext device({96, 96});
  TDC dc(nullptr);
  dc.BeginDraw(&device);
  TLRect r{254, 127, 508, 254};
  dc.LogicalRectToDevice(r);
  EXPECT_EQ(r, (TLRect{96, 48, 192, 96}));
  dc.SetOrigin(10, 20);
  TLRect doc;
  // 96 pixels are 254 units and 48 are 127; with the origin at 10, 20 the top left corner becomes
  // 264, 147.
  dc.DeviceRectToDoc({96, 48, 192, 96}, doc);
  EXPECT_EQ(doc, (TLRect{264, 147, 518, 274}));
  dc.EndDraw();
}

// --- Drawing operations and their checks -----------------------------------

class DrawingTest : public test::TGuiTest {
protected:
  void SetUp() override { dc.BeginDraw(&device); }
  void TearDown() override { dc.EndDraw(); }

  // Members are destroyed in reverse order, so the device has to be declared before the surface
  // that draws on it.
  TFixedMetricsContext device;
  TDC dc{nullptr};
  TDiagnostics diagnostics;
};

// Each call has one coordinate just or far outside the range once the origin of 100 is taken off:
// 100 + 32768 leaves 32768, one too many. The refusal is reported under the name of the operation.
TEST_F(DrawingTest, APointBeyondTheRangeDrawsNothingAndKeepsTheCurrentPoint) {
  dc.SetOrigin(100, 0);
  dc.MoveToL(110, 10);
  dc.MoveToL(100 + 32768, 10);
  EXPECT_EQ(device.Current().CurrentPoint, QPoint(10, 10));
  dc.LineToL(100 + 32768, 20);
  dc.TextOutL(100 - 32768, 0, 3, "abc");
  EXPECT_EQ(dc.FillLRect({0, 0, 100 + 32768, 10}, QBrush(Qt::red)), 0);
  dc.FrameLRect({0, 40000, 10, 10});
  EXPECT_THAT(device.Log, IsEmpty());
  EXPECT_THAT(TDiagnostics::Seen(), ElementsAre("MoveToL", "LineToL", "TextOutL", "FillLRect", "FrameLRect"));

  // 32767 is the last value allowed. The line starts at 10,10, so neither the refused move nor the
  // refused line has shifted the current point.
  dc.LineToL(100 + 32767, 10);
  EXPECT_THAT(device.Log, ElementsAre("Line 10,10 32767,10 pen 0,0,#000000"));
}

TEST_F(DrawingTest, TextIsMeasuredByTheFixedMetrics) {
  const TFontSpec font(FaceOf(-100));
  dc.SetFont(&font, ColorBlack);
  TLSize size{-1, -1};
  dc.GetTextExtentL("Wil", 3, size);
  EXPECT_EQ(size, (TLSize{140, 120}));  // 800 + 300 + 300 thousandths of 100
  dc.GetTextExtentL("Wil", 2, size);
  EXPECT_EQ(size, (TLSize{110, 120}));
  // A null text leaves the size of the previous call in place.
  dc.GetTextExtentL(nullptr, 2, size);
  EXPECT_EQ(size, (TLSize{110, 120}));

  // A positive height is the cell: 120 is an em of 100 again.
  const TFontSpec cell(FaceOf(120));
  dc.SetFont(&cell, ColorBlack);
  dc.GetTextExtentL("Wil", 3, size);
  EXPECT_EQ(size, (TLSize{140, 120}));
  dc.ClearFont();
  // ClearFont goes back to the font that was selected before the last SetFont, not to the default
  // one.
  EXPECT_EQ(device.Current().Font, font);
}

// Measured piece by piece, a text has at every cut the width that it has
// in one piece, on the fixed metrics and with the real fonts; nothing
// measures while recording.
TEST_F(DrawingTest, TextMeasuredByPiecesHasItsWidthInOnePiece) {
  TImageContext screen({4, 4}, 96);
  TDC fonts(nullptr);
  fonts.BeginDraw(&screen);
  const std::string text = "Wil the illuminating \x80\x95 integral of f";
  for (TDC* surface : {&dc, &fonts})
    for (const TFontSpec& font : {TFontSpec(FaceOf(-100)), TFontSpec(FaceOf(-42, "Arial")), TFontSpec(FaceOf(-37))}) {
      surface->SetFont(&font, ColorBlack);
      for (int32_t step : {1, 3, 7}) {
        // The running width is a double handed from call to call, so fractions can carry over from
        // one piece to the next. The return value is the width from the start of the text, not
        // that of the piece.
        double sum = 0;
        for (int32_t cut = 0; cut < int32_t(text.size()); cut += step) {
          // The last piece may be shorter: the text has 37 bytes, which leaves 1 at step 3 and 2
          // at step 7.
          const int32_t count = std::min<int32_t>(step, int32_t(text.size()) - cut);
          const int32_t width = surface->ExtendTextWidthL(sum, text.data() + cut, count);
          TLSize whole;
          surface->GetTextExtentL(text.data(), cut + count, whole);
          ASSERT_EQ(width, whole.Width) << step << " " << cut;
        }
      }
      surface->ClearFont();
    }
  fonts.EndDraw();

  TFixedMetricsContext metafile;
  TDC recording(nullptr);
  recording.ResumeDraw(&metafile);
  const TFontSpec font(FaceOf(-100));
  recording.SetFont(&font, ColorBlack);
  double sum = 0;
  // While recording, the call returns 0 and must not touch the running sum.
  EXPECT_EQ(recording.ExtendTextWidthL(sum, "Wil", 3), 0);
  EXPECT_EQ(sum, 0);
  recording.EndDraw();
}

TEST_F(DrawingTest, TextIsDrawnAtItsPointLessTheOrigin) {
  const TFontSpec font(FaceOf(-42, "Arial"));
  dc.SetOrigin(100, 200);
  dc.SetFont(&font, ColorRed);
  // The count decides how much is drawn, here two of the three characters. A count of zero or a
  // null text draws nothing, so the log ends up with one entry.
  dc.TextOutL(150, 260, 2, "xyz");
  dc.TextOutL(150, 260, 0, "xyz");
  dc.TextOutL(150, 260, 2, nullptr);
  EXPECT_THAT(device.Log, ElementsAre("Text 50,60 \"xy\" Arial 42 #ff0000"));
  EXPECT_EQ(device.Current().TextColor, ColorRed);
}

// A pen passed in applies to the four sides only, and the outline closes at the corner where it
// began. Without one the pen of SetPen is used. The log writes a pen as style, width, colour.
TEST_F(DrawingTest, FrameLRectGoesClockwiseWithItsPenAndPutsThePenBack) {
  dc.SetPen(TPenStyle::Dash, 0, ColorBlue);
  const TPenSpec red{TPenStyle::Solid, 3, ColorRed};
  dc.FrameLRect({10, 20, 30, 40}, &red);
  EXPECT_THAT(device.Log, ElementsAre("Line 10,20 30,20 pen 0,3,#ff0000", "Line 30,20 30,40 pen 0,3,#ff0000",
                                      "Line 30,40 10,40 pen 0,3,#ff0000", "Line 10,40 10,20 pen 0,3,#ff0000"));
  EXPECT_EQ(device.Current().Pen, (TPenSpec{TPenStyle::Dash, 0, ColorBlue}));

  device.Log.clear();
  dc.FrameLRect({0, 0, 1, 1});  // with the pen of SetPen
  EXPECT_EQ(device.Log.front(), "Line 0,0 1,0 pen 1,0,#0000ff");
  dc.ClearPen();
  // ClearPen does two things: the device gets the black pen and the surface forgets its own.
  EXPECT_EQ(device.Current().Pen, BlackPen);
  EXPECT_FALSE(dc.Pen.has_value());
}

TEST_F(DrawingTest, DrawSquareFillsAndFramesWithTheBlackPen) {
  dc.SetPen(TPenStyle::Solid, 5, ColorRed);
  // The 6 is half the side, so the square runs from 94 to 106 around 100. Its frame ignores the
  // wide red pen set above; without a frame only the fill is logged.
  DrawSquare(dc, 100, 100, true, 6, QBrush(Qt::green));
  EXPECT_THAT(device.Log, ElementsAre("Fill 94,94 106,106 #00ff00", "Line 94,94 106,94 pen 0,0,#000000",
                                      "Line 106,94 106,106 pen 0,0,#000000", "Line 106,106 94,106 pen 0,0,#000000",
                                      "Line 94,106 94,94 pen 0,0,#000000"));
  device.Log.clear();
  DrawSquare(dc, 0, 0, false, 2, QBrush(Qt::green));
  EXPECT_THAT(device.Log, ElementsAre("Fill -2,-2 2,2 #00ff00"));
}

TEST_F(DrawingTest, SetBkModeTakesOnlyTheTwoModes) {
  EXPECT_EQ(device.Current().BkMode, TBkMode::Transparent);  // as the mapping leaves it
  dc.SetBkModeL(TBkMode::Opaque);
  EXPECT_EQ(device.Current().BkMode, TBkMode::Opaque);
  dc.SetBkModeL(TBkMode{7});
  EXPECT_EQ(device.Current().BkMode, TBkMode::Opaque);
}

// None of these calls opens a bracket by itself, which is why the window is never asked for a
// device. The list must match exactly and in order, one name for each call.
TEST(NoContextTest, EveryOperationReportsItsNameAndDrawsNothing) {
  TDiagnostics diagnostics;
  TScriptedWindow window;
  TDC dc(&window);
  const TFontSpec font;
  TLSize size{5, 6};
  dc.SetFont(&font, 0);
  dc.ClearFont();
  dc.SetPen(TPenStyle::Solid, 1, 0);
  dc.ClearPen();
  dc.GetTextExtentL("a", 1, size);
  dc.MoveToL(0, 0);
  dc.LineToL(1, 1);
  EXPECT_EQ(dc.FillLRect({0, 0, 1, 1}, QBrush(Qt::red)), 0);
  dc.FrameLRect({0, 0, 1, 1});
  dc.TextOutL(0, 0, 1, "a");
  dc.SetBkModeL(TBkMode::Opaque);
  EXPECT_EQ(dc.WindowWidth(), 0);
  EXPECT_THAT(TDiagnostics::Seen(),
              ElementsAre("SetFont", "ClearFont", "SetPen", "ClearPen", "GetTextExtentL", "MoveToL", "LineToL",
                          "FillLRect", "FrameLRect", "TextOutL", "SetBkModeL", "WindowWidth"));
  EXPECT_EQ(size, (TLSize{5, 6}));
  EXPECT_EQ(window.DeviceRequests, 0);
}

TEST(NoContextTest, ANilFontIsReported) {
  TDiagnostics diagnostics;
  TFixedMetricsContext device;
  TDC dc(nullptr);
  dc.BeginDraw(&device);
  dc.SetFont(nullptr, ColorRed);
  EXPECT_THAT(TDiagnostics::Seen(), ElementsAre("SetFont"));
  // The refusal covers the colour too: a null font does not let the red through.
  EXPECT_EQ(device.Current().TextColor, ColorBlack);
  dc.EndDraw();
}

// --- Brackets ---------------------------------------------------------------

class WindowTest : public test::TGuiTest {};

TEST_F(WindowTest, NestedBracketsKeepTheWindowsContextUntilTheOutermostEnd) {
  TScriptedWindow window;
  TDC dc(&window);
  dc.BeginDraw();
  // This pointer is used only up to the outermost EndDraw, where the surface gives the context up.
  TDeviceContext* own = dc.Handle;
  ASSERT_NE(own, nullptr);
  EXPECT_TRUE(dc.OwnDC);
  dc.BeginDraw();
  EXPECT_EQ(dc.Handle, own);
  // Nesting counts the brackets inside the outermost one, so it is 0 there and 1 here, while each
  // bracket adds its own saved state.
  EXPECT_EQ(dc.Nesting, 1);
  EXPECT_EQ(own->SavedStates(), 2);
  dc.EndDraw();
  EXPECT_TRUE(dc.HasDC());
  EXPECT_EQ(dc.Handle, own);
  EXPECT_EQ(dc.Nesting, 0);
  EXPECT_EQ(dc.State, TDC::StateDrawing);
  EXPECT_EQ(own->SavedStates(), 1);
  dc.EndDraw();
  EXPECT_FALSE(dc.HasDC());
  EXPECT_FALSE(dc.OwnDC);
  EXPECT_EQ(dc.State, TDC::StateReleased);
  EXPECT_EQ(window.DeviceRequests, 1);
}

// The inner bracket switches to another device with its own density, font and pen. Its end must
// bring back the handle, the mapping and the pen record of the outer bracket as well as the state
// of the inner context.
TEST(BracketTest, AnInnerBracketOnAnotherContextGivesTheOuterOneBack) {
  TFixedMetricsContext printer({600, 600});
  TFixedMetricsContext screen({96, 96});
  const TFontSpec outerFont(FaceOf(-100));
  const TFontSpec innerFont(FaceOf(-50));
  TDC dc(nullptr);
  dc.BeginDraw(&printer);
  dc.SetFont(&outerFont, ColorBlack);
  dc.SetPen(TPenStyle::Solid, 4, ColorRed);

  dc.BeginDraw(&screen);
  EXPECT_EQ(dc.Handle, &screen);
  EXPECT_EQ(dc.PixelsX, 96);
  dc.SetFont(&innerFont, ColorBlue);
  dc.SetPen(TPenStyle::Dot, 0, ColorBlue);
  dc.EndDraw();
  EXPECT_EQ(screen.SavedStates(), 0);
  EXPECT_EQ(screen.Current().Font, TFontSpec());

  EXPECT_EQ(dc.Handle, &printer);
  EXPECT_EQ(dc.PixelsX, 600);
  EXPECT_DOUBLE_EQ(dc.XPerPixel, 254.0 / 600);
  EXPECT_EQ(dc.State, TDC::StateDrawing);
  EXPECT_EQ(dc.Pen, (TPenSpec{TPenStyle::Solid, 4, ColorRed}));
  TLSize size;
  dc.GetTextExtentL("Wil", 3, size);
  // With the inner font of em 50 this would be 70.
  EXPECT_EQ(size.Width, 140);
  dc.ClearFont();
  // The font to go back to also survives the inner bracket: it is the printer's default, not
  // something from the screen.
  EXPECT_EQ(printer.Current().Font, TFontSpec());
  dc.EndDraw();
  EXPECT_FALSE(dc.HasDC());
  EXPECT_EQ(printer.SavedStates(), 0);
  // Nobody called ClearPen; the saved state of the outer bracket brings the black pen back.
  EXPECT_EQ(printer.Current().Pen, BlackPen);
}

// BeginDraw leads to StateDrawing and saves the state of the context. ResumeDraw leads to
// StateRecording and saves nothing, so drawing works but measuring leaves the size untouched, and
// the selected font remains after EndDraw.
TEST(BracketTest, RecordingCannotMeasureAndRestoresNothing) {
  TFixedMetricsContext reference;
  TFixedMetricsContext metafile;
  const TFontSpec font(FaceOf(-100));
  TDC dc(nullptr);
  dc.BeginDraw(&reference);
  EXPECT_EQ(dc.State, TDC::StateDrawing);
  dc.EndDraw();
  dc.ResumeDraw(&metafile);
  EXPECT_EQ(dc.State, TDC::StateRecording);
  EXPECT_EQ(metafile.SavedStates(), 0);
  dc.SetFont(&font, ColorBlack);
  TLSize size{1, 2};
  dc.GetTextExtentL("Wil", 3, size);
  EXPECT_EQ(size, (TLSize{1, 2}));
  dc.TextOutL(0, 0, 3, "Wil");
  EXPECT_EQ(metafile.Log.size(), 1u);
  dc.EndDraw();
  EXPECT_EQ(dc.State, TDC::StateReleased);
  EXPECT_EQ(metafile.Current().Font, font);  // nothing was saved to go back to
}

TEST(BracketTest, AContextSavesAndRestoresItsStates) {
  TFixedMetricsContext device;
  const int32_t first = device.SaveState();
  device.SetTextColor(ColorRed);
  const int32_t second = device.SaveState();
  device.SetTextColor(ColorBlue);
  device.SaveState();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 2);
  // A negative number counts back from the newest state. The third save changed nothing, so the
  // colour is still blue.
  EXPECT_TRUE(device.RestoreState(-1));
  EXPECT_EQ(device.Current().TextColor, ColorBlue);
  // A positive number names a level, and restoring it drops the ones above it: two states go at
  // once and none is left.
  EXPECT_TRUE(device.RestoreState(first));
  EXPECT_EQ(device.Current().TextColor, ColorBlack);
  EXPECT_EQ(device.SavedStates(), 0);
  EXPECT_FALSE(device.RestoreState(1));
  EXPECT_FALSE(device.RestoreState(0));
}

// --- The window -------------------------------------------------------------

TEST_F(WindowTest, TheWindowsOwnContextDrawsOnItsDevice) {
  TScriptedWindow window;
  TDC dc(&window);
  dc.BeginDraw();
  ASSERT_TRUE(dc.HasDC());
  EXPECT_EQ(dc.FillLRect({0, 0, 254, 127}, QBrush(Qt::red)), 1);
  // 400 * 254 / 96 is 1058.33.
  EXPECT_EQ(dc.WindowWidth(), 1058);  // 400 pixels at 96 per inch
  dc.EndDraw();
  EXPECT_EQ(window.Canvas.pixelColor(0, 0), QColor(Qt::red));
  // The rectangle covers 96 by 48 pixels and its right and bottom edges are exclusive: 95,47 is
  // the last red pixel.
  EXPECT_EQ(window.Canvas.pixelColor(95, 47), QColor(Qt::red));
  EXPECT_EQ(window.Canvas.pixelColor(96, 47), QColor(Qt::white));
  EXPECT_EQ(window.Canvas.pixelColor(95, 48), QColor(Qt::white));
}

// BeginDraw and EndDraw stay silent when the window gives no context; only the drawing call
// between them is reported.
TEST_F(WindowTest, AWindowWithoutAContextLeavesTheSurfaceDetached) {
  TDiagnostics diagnostics;
  TScriptedWindow window;
  window.GivesDevice = false;
  TDC dc(&window);
  dc.BeginDraw();
  EXPECT_FALSE(dc.HasDC());
  dc.LineToL(10, 10);
  dc.EndDraw();
  EXPECT_THAT(TDiagnostics::Seen(), ElementsAre("LineToL"));
}

TEST_F(WindowTest, InvalidatingConvertsToDevicePixels) {
  TScriptedWindow window;
  TDC dc(&window);
  dc.SetOrigin(100, 100);
  dc.InvalidateLRect({100, 100, 354, 227}, true);
  // The right edge lies beyond the 16-bit range, so nothing reaches the window, not even a clipped
  // rectangle.
  dc.InvalidateLRect({0, 0, 100000, 10}, true);
  ASSERT_EQ(window.Invalidated.size(), 1u);
  EXPECT_EQ(window.Invalidated[0], QRect(0, 0, 96, 48));
}

TEST_F(WindowTest, ScreenPointsAddTheWindowsPlace) {
  TScriptedWindow window;
  TDC dc(&window);
  int32_t sx = 0, sy = 0;
  ASSERT_TRUE(dc.DocToScreen(254, 508, sx, sy));
  // The point is 96, 192 pixels into the window, so the window itself stands at 1000, 500.
  EXPECT_EQ(sx, 1096);
  EXPECT_EQ(sy, 692);
  EXPECT_EQ(dc.GetHandle(), 1u);
}

TEST(GetHandleTest, ASurfaceWithoutAControlHasNoWindow) {
  TDC dc(nullptr);
  try {
    dc.GetHandle();
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "TDC.GetHandle error");
  }
  int32_t sx = 0, sy = 0;
  EXPECT_THROW(dc.DocToScreen(0, 0, sx, sy), Exception);
  // In contrast to GetHandle, asking for the context without a control returns null instead of
  // throwing.
  EXPECT_EQ(dc.GetDC(), nullptr);
}

// --- Geometry ---------------------------------------------------------------

TEST(GeometryTest, RectanglesIncludeTheirTopLeftOnly) {
  TLRect r{10, 20, 30, 40};
  InflateLRect(r, 5);
  EXPECT_EQ(r, (TLRect{5, 15, 35, 45}));
  // The edges stop at the limits of 32 bits instead of wrapping round, while the top and bottom
  // still move by 1.
  TLRect huge{INT32_MIN, 0, INT32_MAX, 0};
  InflateLRect(huge, 1);
  EXPECT_EQ(huge, (TLRect{INT32_MIN, -1, INT32_MAX, 1}));

  EXPECT_TRUE(PtInLRect(5, 15, r));
  EXPECT_FALSE(PtInLRect(35, 15, r));
  EXPECT_FALSE(PtInLRect(5, 45, r));
  // The casts select the overload for 16-bit rectangles, which follows the same rule.
  EXPECT_TRUE(PtInLRect(int16_t(1), int16_t(1), TLRect16{1, 1, 2, 2}));
  EXPECT_FALSE(PtInLRect(int16_t(2), int16_t(1), TLRect16{1, 1, 2, 2}));

  EXPECT_TRUE(LRectsOverlap({0, 0, 10, 10}, {9, 9, 20, 20}));
  // Rectangles that merely touch share no point, because the right and bottom edges are exclusive.
  EXPECT_FALSE(LRectsOverlap({0, 0, 10, 10}, {10, 0, 20, 10}));
  EXPECT_FALSE(LRectsOverlap({0, 0, 10, 10}, {0, 10, 10, 20}));
}

}  // namespace
}  // namespace tavlin
